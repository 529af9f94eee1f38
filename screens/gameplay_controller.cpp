/*
 * Runs the play screen from one level to the next. OnActive prepares the board and end panels,
 * OnShown subscribes to board events and buttons, and OnHidden takes those subscriptions back. A
 * completion scores the level and schedules restart, and a manual restart cancels that pending
 * call, so the next level is built once. Update advances the skip timer, ends the tutorial after
 * the first roll and refreshes the buttons. The flags _isPause, _isUseSkip and _tutorialRunning
 * tie these parts together by deciding what is counted, offered or shown.
 */
#include "screens/gameplay_controller.h"

#include <string>

#include "ads/ads_reward_helper.h"
#include "ads/i_ads_service.h"
#include "app/constants.h"
#include "app/g.h"
#include "gameplay/box.h"
#include "gameplay/directions.h"
#include "gameplay/end_panels.h"
#include "gameplay/game_controller.h"
#include "gameplay/hint_driver.h"
#include "gameplay/level_score.h"
#include "gameplay/tile.h"
#include "gameplay/tutorial.h"
#include "levels/level_par.h"
#include "levels/player_pref_helper.h"
#include "levels/x_random.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/sdk/mobile_ads.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "screens/framework/scene_manager.h"
#include "ui/button_holder.h"
#include "ui/x_button.h"
#include "ui/x_text.h"
#include "util/task.h"

namespace Scenes {

using Framework::Service::Ads::AdsRewardHelper;
using Gameplay::GameController;
using State = GameController::GameState;
namespace Config = C::GameplayConfig;

float GameplayController::NextLevelDelaySeconds() { return Config::TimeDelayEffectFireworkInSeconds - 0.3f; }

namespace {

bool RewardedVideoLoaded() { return G::HasAdsService() && G::AdsService().IsRewardedAdLoaded(); }

// The first roll in table order that paints a tile: what the tutorial's hand shows.
std::optional<Gameplay::Direction> PaintingRoll(const GameController& game) {
  const Gameplay::Box* cube = game.Cube();
  if (!cube) return std::nullopt;
  std::vector<Gameplay::Tile*> tiles;
  for (const Gameplay::DirectionInfo& d : Gameplay::Directions::Table()) {
    // The list is shared by all directions, so tiles from the previous one must go before CanMove
    // fills it again.
    tiles.clear();
    if (!cube->CanMove(game.GridTiles(), d.vector, tiles)) continue;
    for (const Gameplay::Tile* t : tiles) {
      // One uncollected tile is enough. A legal roll over collected tiles alone is passed over,
      // and if no roll paints anything the result is empty and startTutorial shows no hand.
      if (!t->IsCollected()) return d.direction;
    }
  }
  return std::nullopt;
}

}  // namespace

void GameplayController::OnActive(ZZ::DataPtr) {
  GameController->Setup();
  platform::ObjectRef<Gameplay::GameController> game(GameController);
  // Init runs a frame later, after the rest of OnActive. The object reference yields null if the
  // board has been destroyed by then.
  ZTask::TaskManager::DoNextFrame([game] {
    if (Gameplay::GameController* g = game.get()) g->Init();
  });
  reset(true);
  changeBackground();
  updateUI();
  if (GameOver) {
    GameOver->Init();
    GameOver->OnReplay = [this] { restart(); };
  }
  if (GameComplete) {
    GameComplete->Init();
    GameComplete->OnNextLevel = [this] { loadNextLevel(); };
  }
  SkipBt->Reset();
  // Evaluated whenever the hint driver asks, so it follows the current flags: no hint while
  // settings are open, during the tutorial or after a skip.
  if (Hint) Hint->MayOffer = [this] { return !_isPause && !_tutorialRunning && !_isUseSkip; };
}

void GameplayController::OnShown() {
  // Each event's address is stored with its subscription id, so OnHidden can remove them all in
  // one loop.
  _gameEvents = {{&GameController->OnGameStart, GameController->OnGameStart.Add([this] { onStartGame(); })},
                 {&GameController->OnGameComplete, GameController->OnGameComplete.Add([this] { onFinishLevel(); })},
                 {&GameController->OnGameOver, GameController->OnGameOver.Add([this] { onGameOver(); })},
                 {&GameController->OnStateChanged, GameController->OnStateChanged.Add([this] { updateRolls(); })}};
  // Kept apart from _gameEvents because this event carries an argument and its type does not fit
  // that list.
  _tutorialStepEvent = GameController->OnShowTutorialStep.Add([this](Data::ObjectType t) { onShowTutorialStep(t); });
  RestartBtn->OnClicked += [this](UI::XButton&) { restart(); };
  if (UndoBtn) UndoBtn->OnClicked += [this](UI::XButton&) { undo(); };
  SettingsBtn->OnClicked += [this](UI::XButton&) { onSettings(); };
  _skipClick = SkipBt->OnClicked.Add([this] { onSkip(); });
  SkipBt->Init();
  if (HintBtn) HintBtn->OnClicked += [this](UI::XButton&) {
    if (Hint) Hint->Request();
  };
  // The first level may already be playable when the fade-in ends.
  if (GameController->State() == State::Running) onStartGame();
}

void GameplayController::OnHidden() {
  for (auto& [event, id] : _gameEvents) event->Remove(id);
  _gameEvents.clear();
  GameController->OnShowTutorialStep.Remove(_tutorialStepEvent);
  RestartBtn->RemoveAllListeners();
  if (UndoBtn) UndoBtn->RemoveAllListeners();
  SkipBt->OnClicked.Remove(_skipClick);
  SkipBt->OnSceneHidden();
  SettingsBtn->RemoveAllListeners();
  if (HintBtn) HintBtn->RemoveAllListeners();
}

void GameplayController::Update() {
  updateSkipTimer();
  // Any change of grid position counts as the first roll, even one in another direction than the
  // hand shows.
  if (_tutorialRunning && GameController->Cube() && GameController->Cube()->GridPosition() != _tutorialStart) {
    endTutorial();
  }
  // Keys reach the board only while nothing is open over it.
  if (!_isPause && (platform::Input::GetKeyDown(platform::Key::Z) ||
                    platform::Input::GetKeyDown(platform::Key::Backspace))) {
    undo();
  }
  updateMoveButtons();
}

void GameplayController::undo() { GameController->Undo(); }

void GameplayController::updateMoveButtons() {
  const Gameplay::MidEnd& mid = GameController->Mid();
  // The level's first state: nothing a restart or an undo would change. Without a
  // level (one that failed to load) restart stays, to try again.
  const bool atStart = mid.HasLevel() && mid.IsAtFirst() && mid.Rolls() == 0;
  const bool restartShown = !_tutorialRunning && !atStart;
  // This runs every frame, so the current state is compared first and SetActive is called just on
  // a change.
  if (RestartBtn->gameObject().activeSelf() != restartShown) RestartBtn->gameObject().SetActive(restartShown);
  const bool undoShown = GameController->CanUndo();
  if (UndoBtn && UndoBtn->gameObject().activeSelf() != undoShown) UndoBtn->gameObject().SetActive(undoShown);
  // A finished level has no way forward to show.
  const bool hintShown = !_tutorialRunning && !(mid.HasLevel() && mid.IsComplete());
  if (HintBtn && HintBtn->gameObject().activeSelf() != hintShown) HintBtn->gameObject().SetActive(hintShown);
}

void GameplayController::updateSkipTimer() {
  // Such frames add nothing, but the time gathered so far is kept: 6 s played before opening the
  // settings still count afterwards.
  if (_isPause || GameController->State() != State::Running || SkipBt->IsEnable() || _isUseSkip) return;
  _skipTimer += platform::Time::deltaTime();
  if (_skipTimer < Config::DelayShowSkipInSeconds || SkipBt->IsEnable()) return;
  // With no video loaded the timer stays past its limit and this test repeats each frame. If the
  // limit is 10 s and a video is ready at 14 s, the button appears then.
  if (!_enableRewardAds || RewardedVideoLoaded()) SkipBt->Show();
}

void GameplayController::reset(bool forceReset) {
  if (forceReset) _isUseSkip = false;
  _skipTimer = 0.0f;
  if (SkipBt->IsEnable()) SkipBt->Hide();
  // Read once per reset, so a changed setting takes effect from the next one.
  _enableRewardAds = Data::PlayerPrefHelper::EnableRewardAds();
  _isPause = false;
  if (G::HasAdsService()) G::AdsService().CheckAndPreLoadAds();
}

void GameplayController::onStartGame() {
  Gameplay::Score::SetLast(std::nullopt);  // the banner shows only this level's result
  updateUI();
  // Must precede updateMoveButtons, which reads the _tutorialRunning flag set here to keep restart
  // and hint hidden.
  startTutorial();
  updateMoveButtons();
}

void GameplayController::onFinishLevel() {
  if (LevelText) LevelText->gameObject().SetActive(false);
  if (RollsText) RollsText->gameObject().SetActive(false);
  // Scored before the banner is made, which shows it; the best is kept per level.
  const Gameplay::MidEnd& mid = GameController->Mid();
  if (mid.HasLevel()) Gameplay::Score::Finish(mid.Level(), mid.Rolls(), _isUseSkip);
  if (SkipBt->IsEnable()) SkipBt->Hide();
  endTutorial();
  Data::PlayerPrefHelper::AddGameOverCount();
  platform::ObjectRef<GameplayController> self(this);
  // The reference to self guards against the screen being gone when the delay ends. The handle
  // also marks the level as finished but not yet settled.
  _nextLevelCall = platform::Tweens::DelayedCall(NextLevelDelaySeconds(), [self] {
                     if (GameplayController* screen = self.get()) screen->restart();
                   })
                       .SetUpdate(true)
                       .SetTarget(gameObject());
}

void GameplayController::settleFinishedLevel() {
  // An invalid handle means no completion is waiting, as on a restart in mid-level. Clearing the
  // handle below makes a second call do nothing.
  if (!_nextLevelCall.IsValid()) return;
  // Asked once per finished level, whether the delay ran out or a restart came first.
  _nextLevelCall.Kill();
  _nextLevelCall = {};
  Data::PlayerPrefHelper::CanShowRate();
}

void GameplayController::onGameOver() {
  reset(true);
  if (GameOver) GameOver->Show();
}

void GameplayController::onShowTutorialStep(Data::ObjectType type) {
  if (Tutorial) Tutorial->SetStep(type);
  if (type == Data::ObjectType::ExitPoint) {
    // ExitPoint is the last step listened for; the next subscription is made in OnShown.
    GameController->OnShowTutorialStep.Remove(_tutorialStepEvent);
    RestartBtn->gameObject().SetActive(true);
  }
}

void GameplayController::restart() {
  // A restart while the next level is due builds it now; the due one must not build
  // it again over the player's first moves.
  settleFinishedLevel();
  reset(true);
  changeBackground();
  updateUI();
  GameController->Restart();
}

// Takes the same steps as restart but keeps the background picture.
void GameplayController::loadNextLevel() {
  settleFinishedLevel();
  reset(true);
  updateUI();
  GameController->Restart();
}

void GameplayController::onSkip() {
  if (!_enableRewardAds) {
    onSkipHolderViewAdsSuccess();
    return;
  }
  AdsRewardHelper* helper = AdsRewardHelper::Instance();
  if (helper && RewardedVideoLoaded()) {
    // The helper outlives scenes: a screen gone before the video ends hears nothing.
    platform::ObjectRef<GameplayController> self(this);
    helper->OnWatchAdsSuccess = [self] {
      if (GameplayController* screen = self.get()) screen->onSkipHolderViewAdsSuccess();
    };
    helper->OnWatchAdsFailed = [self] {
      if (GameplayController* screen = self.get()) screen->onSkipHolderViewAdsFail();
    };
    helper->ShowVideoAds();
    return;
  }
  // Reached when rewarded videos are on but none can be played now. The timer is not reset, so
  // updateSkipTimer shows the button again once a video is loaded.
  SkipBt->Hide();
}

void GameplayController::onSkipHolderViewAdsSuccess() {
  if (AdsRewardHelper* helper = AdsRewardHelper::Instance()) helper->ClearAllEvents();
  // Set before CompleteLevel, because onFinishLevel passes this flag to the score when the
  // completion is reported.
  _isUseSkip = true;
  GameController->CompleteLevel(false);
  SkipBt->Hide();
}

void GameplayController::onSkipHolderViewAdsFail() {
  if (AdsRewardHelper* helper = AdsRewardHelper::Instance()) helper->ClearAllEvents();
  // The level goes on unskipped: _isUseSkip stays false and the timer keeps its value, so the skip
  // can be offered again.
  SkipBt->Hide();
}

void GameplayController::onSettings() {
  // Holds the skip timer, the undo keys and hints until the popup's callback clears it. The
  // callback refers to the screen weakly, as it may be called after the screen has gone.
  _isPause = true;
  platform::ObjectRef<GameplayController> self(this);
  auto data = std::make_shared<ZZ::Data>(nullptr, [self](ZZ::Controller*) {
    if (GameplayController* screen = self.get()) screen->_isPause = false;
  });
  ZZ::SceneManager::View(C::Scenes::Popups::Settings, false, true, data);
}

void GameplayController::OnKeyBack() {
  // A video on screen takes the whole window: Back must not open the settings unseen under it.
  if (platform::MobileAds::CurrentOverlay().Showing()) return;
  onSettings();
}

void GameplayController::updateUI() {
  // Done before the check below, so the roll count is refreshed even on a screen without a level
  // caption.
  updateRolls();
  if (!LevelText) return;
  LevelText->gameObject().SetActive(true);
  LevelText->SetValue("LEVEL " + std::to_string(Data::PlayerPrefHelper::GetCurrentLevel()));
}

void GameplayController::updateRolls() {
  if (!RollsText) return;
  const Gameplay::MidEnd& mid = GameController->Mid();
  // The count is hidden both without a level and on a completed board, where the banner shows the
  // result.
  const bool playing = mid.HasLevel() && !GameController->IsBoardCompleted();
  RollsText->gameObject().SetActive(playing);
  if (playing) RollsText->SetValue(Gameplay::Score::HudText(mid.Rolls(), Data::LevelPar::Of(mid.Level())));
}

void GameplayController::changeBackground() {
  if (!_background || _backgroundSprites.empty()) return;
  const int n = static_cast<int>(_backgroundSprites.size());
  // Range must leave out its upper end here: with 5 sprites the valid picks are 0 to 4. The same
  // picture may come up twice running.
  _background->SetSprite(_backgroundSprites[static_cast<std::size_t>(Utils::XRandom::Range(0, n))]);
}

bool GameplayController::IsTutorialShowing() const { return _tutorialRunning; }

void GameplayController::startTutorial() {
  if (!Tutorial || Tutorial->IsClosing() || Data::PlayerPrefHelper::GetCurrentLevel() != 1) return;
  const std::optional<Gameplay::Direction> roll = PaintingRoll(*GameController);
  if (!roll) return;
  Tutorial->SetDirection(*roll);
  // Cube() needs no null check here, since PaintingRoll returns a direction just when a cube
  // exists.
  _tutorialStart = GameController->Cube()->GridPosition();
  // If the tutorial is already running when a start is reported again, the hand gets the new
  // direction and start position without being shown anew.
  if (!_tutorialRunning) Tutorial->Show();
  _tutorialRunning = true;
  // One thing to do on the first screen: swipe.
  RestartBtn->gameObject().SetActive(false);
  if (HintBtn) HintBtn->gameObject().SetActive(false);
}

void GameplayController::endTutorial() {
  if (!_tutorialRunning) return;
  // Cleared before updateMoveButtons, which would otherwise hide restart and hint again. That call
  // also has the last word on restart, hiding it if the level is still at its first state.
  _tutorialRunning = false;
  if (Tutorial) Tutorial->hide();
  RestartBtn->gameObject().SetActive(true);
  updateMoveButtons();
}

}  // namespace Scenes
