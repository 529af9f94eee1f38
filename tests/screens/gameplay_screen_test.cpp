#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ads/ad_factory.h"
#include "ads/ads_reward_helper.h"
#include "ads/ads_service.h"
#include "app/constants.h"
#include "app/g.h"
#include "audio/audio_player.h"
#include "gameplay/box.h"
#include "gameplay/game_controller.h"
#include "gameplay/hint_driver.h"
#include "gameplay/hint_number.h"
#include "gameplay/level_score.h"
#include "gameplay/tile.h"
#include "gameplay/tutorial.h"
#include "levels/data_service.h"
#include "levels/player_pref_helper.h"
#include "levels/x_random.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/data/prefs.h"
#include "platform/data/resources.h"
#include "platform/input/input.h"
#include "platform/render/render_list.h"
#include "platform/render/screen.h"
#include "platform/sdk/mobile_ads.h"
#include "platform/sdk/services_config.h"
#include "platform/ui/ui.h"
#include "screens/framework/scene_manager.h"
#include "screens/framework/scene_transition.h"
#include "screens/gameplay_controller.h"
#include "screens/gameplay_scene.h"
#include "screens/popup_scenes.h"
#include "support/wait.h"
#include "ui/button_holder.h"
#include "ui/x_button.h"
#include "ui/x_text.h"

using namespace platform;
using Gameplay::GameController;
using Scenes::GameplayController;
using State = GameController::GameState;

namespace {

constexpr float kStep = 1.0f / 60.0f;
int Frames(float seconds) { return static_cast<int>(seconds / kStep + 0.5f); }

// The gameplay scene opened the way start-up opens it, on the shipped levels, with the
// services it needs.
class GameplayScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1080, 1920, 420);
    store = PlayerPrefs::UseMemory();
    Utils::XRandom::Seed(3);
    previous = Resources::SetProvider(std::make_shared<FolderResourceProvider>(TESSARY_ASSETS_DIR));
    G::SetDataService(std::make_shared<Data::DataService>());
    GameObject* audioObject = engine.CreateObject("AudioPlayer");
    auto* audio = audioObject->AddComponent<AudioPlayer>();
    audio->Init();
    std::vector<AudioPlayer::AudioClipData> clips;
    for (const char* id : {"button_click", "flip_sfx_final", "finish_level_sfx"}) {
      clips.push_back({AudioClip::Silent(id, 0.2f), id});
    }
    audio->Ready(clips, {});
    G::SetAudioPlayer(audio);
    ZZ::SceneManager::SetSceneFadeTime(0.25f);
    ZZ::SceneManager::SetSceneAnimationTime(0.25f);
    Scenes::RegisterPopupScenes();
    Scenes::RegisterGameplayScene();
  }
  void TearDown() override {
    Resources::SetProvider(previous);
    G::Reset();
    Screen::Reset();
  }

  // Opens the scene and runs until its first level is playable and the fade is over.
  void Open() {
    ZZ::SceneManager::Scene(GameplayController::kSceneName, true, nullptr);
    ASSERT_TRUE(engine.RunUntil([&] { return (screen = Screen()) && Game().State() == State::Running; }, 300));
    ASSERT_TRUE(engine.RunUntil([] { return !ZZ::SceneManager::ActiveShield(); }, 300));
  }
  static GameplayController* Screen() {
    return dynamic_cast<GameplayController*>(ZZ::SceneManager::Registered(GameplayController::kSceneName));
  }
  GameController& Game() const { return *screen->GameController; }

  glm::vec2 CentreOf(GameObject& o) {
    UiSystem::LayoutNow();
    return o.GetComponent<RectTransform>()->screenRect().center();
  }
  void Tap(GameObject& o) {
    const glm::vec2 p = CentreOf(o);
    Input::Feed().TouchBegin(0, p);
    Input::Feed().TouchEnd(0, p, 1);
    engine.Run(2, kStep);
  }
  void Swipe(glm::vec2 from, glm::vec2 dir) {
    Input::Feed().Drag(0, from, from + dir * 160.0f, 3);
    engine.Run(4, kStep);
  }
  // Level 1 is one roll up.
  void SolveLevelOne() {
    Swipe({540, 700}, {0, 1});
    ASSERT_TRUE(engine.RunUntil([&] { return Game().IsBoardCompleted(); }, 120));
  }
  // Runs play time while the board reads swipes.
  void PlayFor(float seconds) { engine.Run(Frames(seconds), kStep); }

  Engine engine;
  std::shared_ptr<PrefsStore> store;
  std::shared_ptr<ResourceProvider> previous;
  GameplayController* screen = nullptr;
};

TEST_F(GameplayScreen, LevelOneTeachesTheSwipeAndACompletedLevelContinuesAfterTheDelay) {
  Open();
  EXPECT_EQ(screen->LevelText->Value(), "LEVEL 1");
  const auto& pictures = Scenes::GameplayScene::BackgroundSprites();
  EXPECT_NE(std::find(pictures.begin(), pictures.end(), screen->_background->sprite()), pictures.end());

  // A hand swipes up, the one roll that paints; nothing else on the screen asks for a tap.
  ASSERT_TRUE(screen->IsTutorialShowing());
  Gameplay::Tutorial* tutorial = screen->Tutorial.get();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_NEAR(tutorial->Hand()->gameObject().parent()->transform().localEulerAngles().z, 90.0f, 0.01f);
  EXPECT_FALSE(screen->RestartBtn->gameObject().activeSelf());
  engine.Run(Frames(0.6f), kStep);

  // A swipe that starts on the hand reaches the board.
  Swipe(CentreOf(tutorial->Hand()->gameObject()), {0, 1});
  ASSERT_TRUE(engine.RunUntil([&] { return Game().IsBoardCompleted(); }, 120));
  const double completedAt = engine.clock().unscaledTime;
  engine.Run(Frames(0.4f), kStep);
  EXPECT_FALSE(screen->Tutorial) << "the tutorial goes once the block has rolled";
  EXPECT_TRUE(screen->RestartBtn->gameObject().activeSelf());
  EXPECT_FALSE(screen->LevelText->gameObject().activeSelf());
  EXPECT_EQ(Data::PlayerPrefHelper::GetGameOverCount(), 1);
  EXPECT_EQ(Data::PlayerPrefHelper::GetCurrentLevel(), 2);

  // The next level is built 2.3 s of real time after the completion, whatever the
  // game's time scale.
  engine.SetTimeScale(0.5f);
  engine.RunUntil([&] { return !Game().IsBoardCompleted(); }, 600);
  engine.SetTimeScale(1.0f);
  EXPECT_NEAR(engine.clock().unscaledTime - completedAt, GameplayController::NextLevelDelaySeconds(), 2 * kStep);
  ASSERT_TRUE(engine.RunUntil([&] { return Game().State() == State::Running; }, 10));
  EXPECT_TRUE(screen->LevelText->gameObject().activeSelf());
  EXPECT_EQ(screen->LevelText->Value(), "LEVEL 2");
  EXPECT_FALSE(screen->IsTutorialShowing());
}

TEST_F(GameplayScreen, ASwipeDuringTheFadeInReachesTheBoard) {
  ZZ::SceneManager::Scene(GameplayController::kSceneName, true, nullptr);
  ASSERT_TRUE(engine.RunUntil([&] { return (screen = Screen()) && Game().State() == State::Running; }, 300));
  ASSERT_EQ(ZZ::SceneManager::Transition()->state(), ZZ::SceneTransition::State::SHIELD_FADE_IN);
  Swipe({540, 700}, {0, 1});  // level 1 is one roll up
  EXPECT_TRUE(ZZ::SceneManager::ActiveShield()) << "the swipe ended before the fade-in did";
  ASSERT_TRUE(engine.RunUntil([&] { return Game().IsBoardCompleted(); }, 120));
}

TEST_F(GameplayScreen, BackInPlayOpensTheSettingsAndBackAgainClosesThem) {
  Open();
  auto back = [&] {
    Input::Feed().KeyDown(Key::Escape);
    Input::Feed().KeyUp(Key::Escape, 1);
    engine.Run(2, kStep);
  };
  back();
  ASSERT_TRUE(engine.RunUntil([] { return ZZ::SceneManager::Top() && ZZ::SceneManager::Top()->SceneName() == "Settings" &&
                                          !ZZ::SceneManager::ActiveShield(); }, 120));
  EXPECT_TRUE(screen->IsPause());
  back();
  ASSERT_TRUE(engine.RunUntil([&] { return ZZ::SceneManager::Top() == screen && !ZZ::SceneManager::ActiveShield(); }, 120));
  EXPECT_FALSE(screen->IsPause());
}

TEST_F(GameplayScreen, ARestartWhileTheNextLevelIsDueBuildsItOnce) {
  Open();
  SolveLevelOne();
  engine.Run(Frames(1.0f), kStep);
  Tap(screen->RestartBtn->gameObject());
  ASSERT_TRUE(engine.RunUntil([&] { return Game().State() == State::Running; }, 10));
  EXPECT_EQ(Data::PlayerPrefHelper::GetCurrentLevelMapId(), "level_easy_2");
  engine.Run(Frames(0.3f), kStep);
  const glm::ivec3 start = Game().Cube()->GridPosition();
  Swipe({540, 700}, {1, 0});  // level 2 is a row: the block rolls right
  ASSERT_TRUE(engine.RunUntil([&] { return Game().Cube()->GridPosition() != start; }, 120));
  ASSERT_TRUE(engine.RunUntil([&] { return Game().State() == State::Running; }, 120));
  const glm::ivec3 moved = Game().Cube()->GridPosition();
  // Past the time the completed level's next build was due: the board is the same.
  engine.Run(Frames(2.0f), kStep);
  EXPECT_EQ(Game().Cube()->GridPosition(), moved);
  EXPECT_EQ(Data::PlayerPrefHelper::GetCurrentLevel(), 2);
}

TEST_F(GameplayScreen, UndoByButtonAndByKeyShowsOnlyWhereItCanAct) {
  Data::PlayerPrefHelper::SetCurrentLevelMapId("level_easy_12");  // up from the start and back down
  Open();
  auto& undoButton = screen->UndoBtn->gameObject();
  EXPECT_FALSE(undoButton.activeSelf()) << "nothing to undo on the level's first state";
  EXPECT_FALSE(screen->RestartBtn->gameObject().activeSelf()) << "nor to restart";
  const Gameplay::BoxRules::Pose start = Game().Cube()->Pose();

  auto roll = [&] {
    Swipe({540, 700}, {0, 1});
    ASSERT_TRUE(engine.RunUntil([&] { return Game().State() == State::Running && Game().Mid().Rolls() == 1; }, 120));
    engine.Run(1, kStep);
    EXPECT_TRUE(undoButton.activeSelf());
    EXPECT_TRUE(screen->RestartBtn->gameObject().activeSelf());
  };
  auto backAtStart = [&] {
    ASSERT_TRUE(engine.RunUntil([&] { return Game().State() == State::Running && Game().Mid().Rolls() == 0; }, 120));
    engine.Run(1, kStep);
    EXPECT_EQ(Game().Cube()->Pose(), start);
    EXPECT_FALSE(undoButton.activeSelf());
  };
  roll();
  Tap(undoButton);
  backAtStart();
  for (const Key key : {Key::Z, Key::Backspace}) {
    roll();
    Input::Feed().KeyDown(key);
    Input::Feed().KeyUp(key, 1);
    backAtStart();
  }

  // Not while the settings popup is open over the board.
  roll();
  Tap(screen->SettingsBtn->gameObject());
  Input::Feed().KeyDown(Key::Z);
  Input::Feed().KeyUp(Key::Z, 1);
  engine.Run(20, kStep);
  EXPECT_EQ(Game().Mid().Rolls(), 1);
  EXPECT_EQ(Data::PlayerPrefHelper::GetCurrentLevel(), 1) << "undo moves no progress";
}

class FreeSkip : public GameplayScreen {
 protected:
  void SetUp() override {
    GameplayScreen::SetUp();
    PlayerPrefs::SetInt(Framework::C::Enable_Reward_Ads_Key, 0);  // rewarded videos off
  }
};

TEST_F(FreeSkip, TheSkipTimerCountsOnlyUnpausedRunningPlay) {
  Open();
  EXPECT_FALSE(screen->EnableRewardAds());
  PlayFor(4.0f);

  // The settings popup stops the timer; closing it resumes from the same value.
  Tap(screen->SettingsBtn->gameObject());
  EXPECT_TRUE(screen->IsPause());
  const float atPause = screen->SkipTimer();
  PlayFor(5.0f);
  EXPECT_FLOAT_EQ(screen->SkipTimer(), atPause);
  ZZ::SceneManager::Close(false);
  engine.Run(2, kStep);  // closed at once: its hidden notification clears the pause
  EXPECT_FALSE(screen->IsPause());
  EXPECT_NEAR(screen->SkipTimer(), atPause + 2 * kStep, 0.001f);

  // A board that is Waiting holds the timer too.
  Game().SetState(State::Waiting);
  const float atWait = screen->SkipTimer();
  PlayFor(8.0f);
  EXPECT_FLOAT_EQ(screen->SkipTimer(), atWait);
  EXPECT_FALSE(screen->SkipBt->IsEnable());
  Game().SetState(State::Running);

  PlayFor(10.0f - atWait - 0.2f);
  EXPECT_FALSE(screen->SkipBt->IsEnable());
  PlayFor(0.4f);
  EXPECT_TRUE(screen->SkipBt->IsEnable());
  EXPECT_GE(screen->SkipTimer(), C::GameplayConfig::DelayShowSkipInSeconds);
}

TEST_F(FreeSkip, ASkipEndsTheLevelLikeASolveAndASolveAfterItCountsNothing) {
  Open();
  PlayFor(10.0f);
  ASSERT_TRUE(engine.RunUntil([&] { return screen->SkipBt->IsEnable(); }, 30));
  PlayFor(0.6f);  // slid in
  Tap(screen->SkipBt->ActionButton()->gameObject());
  EXPECT_TRUE(screen->IsUseSkip());
  EXPECT_TRUE(Game().IsBoardCompleted());
  EXPECT_FALSE(screen->SkipBt->IsEnable());
  EXPECT_FALSE(screen->LevelText->gameObject().activeSelf());
  EXPECT_EQ(Data::PlayerPrefHelper::GetGameOverCount(), 1);
  EXPECT_EQ(Data::PlayerPrefHelper::GetCurrentLevel(), 2);

  // The skipped board still takes swipes until the next level starts: solving it must
  // not finish a second level.
  EXPECT_EQ(Game().State(), State::Running);
  SolveLevelOne();
  engine.Run(Frames(0.5f), kStep);
  EXPECT_EQ(Data::PlayerPrefHelper::GetCurrentLevel(), 2);
  EXPECT_EQ(Data::PlayerPrefHelper::GetGameOverCount(), 1);

  ASSERT_TRUE(engine.RunUntil([&] { return !Game().IsBoardCompleted() && Game().State() == State::Running; }, 300));
  EXPECT_EQ(screen->LevelText->Value(), "LEVEL 2");
  EXPECT_EQ(Data::PlayerPrefHelper::GetCurrentLevelMapId(), "level_easy_2");
  EXPECT_FALSE(screen->IsUseSkip());
  EXPECT_FLOAT_EQ(screen->SkipTimer(), 0.0f);
}

// Level 2 is a row: two rolls right paint it. Its hint numbers the tiles of those two.
TEST_F(GameplayScreen, HintsOfferThemselvesAfterAWhileWithoutPaintAndGoWithTheNextRoll) {
  Open();
  Gameplay::HintDriver& hint = *screen->Hint;
  PlayFor(Gameplay::HintDriver::IdleSeconds + 1.0f);  // the first level teaches the swipe instead
  EXPECT_FALSE(hint.IsShowing());
  EXPECT_FALSE(screen->HintBtn->gameObject().activeSelf());
  SolveLevelOne();
  ASSERT_TRUE(engine.RunUntil([&] { return !Game().IsBoardCompleted() && Game().State() == State::Running; }, 300));
  EXPECT_TRUE(screen->HintBtn->gameObject().activeSelf());
  EXPECT_EQ(screen->RollsText->Value(), "ROLLS 0 \u00B7 PAR 2");

  PlayFor(Gameplay::HintDriver::IdleSeconds - 0.5f);
  EXPECT_FALSE(hint.IsShowing());
  PlayFor(1.0f);
  ASSERT_TRUE(hint.IsShowing());
  const Gameplay::MidEnd& mid = Game().Mid();
  const Gameplay::Model::Cell at = mid.Current().pose.ref;
  using Badge = Gameplay::Hints::Badge;
  EXPECT_EQ(hint.Shown(), (std::vector<Badge>{{{at.x + 1, at.z}, 1}, {{at.x + 2, at.z}, 1}, {{at.x + 3, at.z}, 2}}));
  Gameplay::Tile* first = Game().GridTiles().At(at.x + 1 + 2, at.z + 2);
  ASSERT_TRUE(first && first->HintNumber);
  EXPECT_TRUE(first->HintNumber->gameObject().activeSelf());
  // The badges are drawn by a camera of their own after the board, depth cleared, so the
  // block cannot hide them; only while they show.
  const auto badgeCameras = [] {
    platform::RenderList list;
    platform::Render::Extract(list);
    std::vector<int> drawnBy;
    for (const platform::DrawItem& item : list.items) {
      const platform::GameObject* o = platform::Engine::Current().FindById(item.objectId);
      if (o && o->GetComponent<Gameplay::HintNumber>()) drawnBy.push_back(item.camera);
    }
    return std::make_pair(list.cameras, drawnBy);
  };
  {
    const auto [cameras, drawnBy] = badgeCameras();
    ASSERT_EQ(cameras.size(), 2u);
    EXPECT_EQ(cameras[1].clear, platform::CameraClearFlags::Depth);
    EXPECT_EQ(drawnBy, (std::vector<int>(3, 1)));
  }

  // The roll it points at takes it away at once, badges and all.
  Swipe({540, 700}, {1, 0});
  ASSERT_TRUE(engine.RunUntil([&] { return mid.Rolls() == 1; }, 60));
  EXPECT_FALSE(hint.IsShowing());
  EXPECT_FALSE(first->HintNumber->gameObject().activeSelf());
  ASSERT_TRUE(engine.RunUntil([&] { return Game().State() == State::Running; }, 120));
  EXPECT_EQ(badgeCameras().first.size(), 1u);
  EXPECT_EQ(screen->RollsText->Value(), "ROLLS 1 \u00B7 PAR 2");

  // The button asks at once, from here; the hint closes by itself five seconds on.
  Tap(screen->HintBtn->gameObject());
  ASSERT_TRUE(hint.IsShowing());
  EXPECT_EQ(hint.Shown(), (std::vector<Badge>{{{at.x + 3, at.z}, 1}}));
  PlayFor(C::GameplayConfig::DelayShowHintInSeconds + 0.1f);
  EXPECT_FALSE(hint.IsShowing());
  EXPECT_TRUE(hint.Shown().empty());

  // Finished: scored against the best for the banner, the count leaves the HUD.
  ASSERT_TRUE(engine.RunUntil([&] { return Game().State() == State::Running; }, 120));
  Swipe({540, 700}, {1, 0});
  ASSERT_TRUE(engine.RunUntil([&] { return Game().IsBoardCompleted(); }, 120));
  ASSERT_TRUE(Gameplay::Score::Last());
  EXPECT_EQ(Gameplay::Score::Last()->rolls, 2);
  EXPECT_EQ(Gameplay::Score::Last()->stars, 3);
  EXPECT_FALSE(screen->RollsText->gameObject().activeSelf());
  engine.Run(1, kStep);
  EXPECT_FALSE(screen->HintBtn->gameObject().activeSelf());  // nothing left to show
}

// Rewarded videos on, from the ads stand-in: loads take a little real time, videos
// play for a moment and end with their reward unless told otherwise.
class RewardedSkip : public GameplayScreen {
 protected:
  void SetUp() override {
    MobileAds::Reset();
    Framework::Service::Ads::AdFactory::Reset();
    Framework::Service::Ads::AdsService::ClearAllEvents();
    config.adsLoadDelaySeconds = 3;  // longer than ten seconds of play take, even under a sanitizer
    config.adsVideoSeconds = 0.05;
    sdk::ServicesConfig::Set(config);
    GameplayScreen::SetUp();
    ads = std::make_shared<Framework::Service::Ads::AdsService>();
    G::SetAdsService(ads);
    GameObject* holder = engine.CreateObject(Framework::Service::Ads::AdsRewardHelper::ObjectName);
    holder->AddComponent<Framework::Service::Ads::AdsRewardHelper>();
    holder->StartCoroutine(ads->Initialize());
    engine.Tick(kStep);
  }
  void TearDown() override {
    MobileAds::Reset();  // the network's thread goes before the service
    Framework::Service::Ads::AdsService::ClearAllEvents();
    GameplayScreen::TearDown();
    sdk::ServicesConfig::Set({});
  }
  // Frames while real time passes, so the network's answers arrive.
  bool WaitFor(const std::function<bool()>& done, double seconds = 5.0) {
    return testwait::Until(done, seconds, &engine);
  }
  void TapSkip() {
    PlayFor(0.6f);  // slid in
    Tap(screen->SkipBt->ActionButton()->gameObject());
  }
  // Opens the level with `config` as it stands, plays until the skip is offered (a
  // video loaded, ten seconds gone) and taps it.
  void SkipWhenOffered() {
    sdk::ServicesConfig::Set(config);
    Open();
    ASSERT_TRUE(WaitFor([&] { return ads->IsRewardedAdLoaded(); }));
    PlayFor(10.1f);
    ASSERT_TRUE(screen->SkipBt->IsEnable());
    TapSkip();
  }

  sdk::ServicesConfig config;
  std::shared_ptr<Framework::Service::Ads::AdsService> ads;
};

TEST_F(RewardedSkip, TheSkipWaitsForALoadedVideoAndItsRewardCompletesTheLevel) {
  Open();
  ASSERT_TRUE(screen->EnableRewardAds());
  // Ten seconds of play pass in a moment of real time: no video yet, no button.
  ASSERT_FALSE(ads->IsRewardedAdLoaded());
  PlayFor(10.5f);
  EXPECT_GE(screen->SkipTimer(), 10.0f);
  EXPECT_FALSE(screen->SkipBt->IsEnable());
  // The button comes on the first frame at which the video is there.
  ASSERT_TRUE(WaitFor([&] { return ads->IsRewardedAdLoaded(); }));
  engine.Tick(kStep);
  EXPECT_TRUE(screen->SkipBt->IsEnable());

  TapSkip();
  EXPECT_FALSE(screen->SkipBt->IsEnable());
  EXPECT_FALSE(Game().IsBoardCompleted()) << "the level waits for the video";
  ASSERT_TRUE(WaitFor([&] { return Game().IsBoardCompleted(); }));
  EXPECT_TRUE(screen->IsUseSkip());
  EXPECT_EQ(Data::PlayerPrefHelper::GetCurrentLevel(), 2);
  EXPECT_FALSE(screen->LevelText->gameObject().activeSelf());
  EXPECT_EQ(Data::PlayerPrefHelper::GetGameOverCount(), 1);
}

TEST_F(RewardedSkip, BackWhileAVideoPlaysOpensNothingUnderIt) {
  config.adsVideoSeconds = 5;  // still playing when Back comes
  ASSERT_NO_FATAL_FAILURE(SkipWhenOffered());
  ASSERT_TRUE(WaitFor([&] { return MobileAds::CurrentOverlay().Showing(); }));
  Input::Feed().KeyDown(Key::Escape);
  Input::Feed().KeyUp(Key::Escape, 1);
  engine.Run(Frames(0.5f), kStep);
  EXPECT_EQ(ZZ::SceneManager::Top(), screen) << "the settings opened under the video";
  EXPECT_FALSE(screen->IsPause());
}

TEST_F(RewardedSkip, AVideoWithoutItsRewardLeavesTheLevelAndTheButtonComesBack) {
  config.adsCloseWithoutReward = true;
  ASSERT_NO_FATAL_FAILURE(SkipWhenOffered());
  // Closed without a reward: the button slides away, the level goes on, and the
  // button is offered again once the next video has loaded.
  ASSERT_TRUE(WaitFor([&] { return !ads->IsRewardedAdLoaded() && !MobileAds::CurrentOverlay().Showing(); }));
  ASSERT_TRUE(WaitFor([&] { return screen->SkipBt->IsEnable(); }));
  EXPECT_FALSE(Game().IsBoardCompleted());
  EXPECT_FALSE(screen->IsUseSkip());
  EXPECT_EQ(Data::PlayerPrefHelper::GetCurrentLevel(), 1);
  EXPECT_EQ(Game().State(), State::Running);
}

}  // namespace
