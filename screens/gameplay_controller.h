// The controller of the gameplay scene "Tessary": it owns the board's game controller
// and the end panels, shows the level caption, changes the background picture, offers
// restart and settings, and after ten seconds of running play offers a skip that
// completes the level for a rewarded video (or for free when rewarded videos are off).
// After a completed level it waits 2.3 s of real time and starts the next one; a
// restart in the meantime starts it at once, and then the wait is over.
//
// Per level: reset clears the skip state -> the skip timer runs while the board is
// Running, the settings popup is closed and no skip is offered or used -> completion
// (solved or skipped): caption hidden, 2.3 s later restart builds the stored next level.
//
// The first level teaches the swipe: a hand swipes along a roll that paints a tile
// until the block has made its first roll; the restart button waits until then.
//
// Undo (the button beside restart, or Z, Backspace, Ctrl+Z) takes the last roll back.
// Restart and undo show only where they would change something: neither on the
// level's first state, undo not on a resumed level's first state nor on a finished one.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "levels/map_data.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/tween/tween.h"
#include "screens/framework/controller.h"

namespace platform {
class Image;
}

namespace UI {
class ButtonHolder;
class XButton;
class XText;
}  // namespace UI

namespace Gameplay {
class GameController;
class HintDriver;
class GameComplete;
class GameOver;
class Tutorial;
}  // namespace Gameplay

namespace Scenes {

class GameplayController : public ZZ::Controller {
 public:
  static constexpr char kSceneName[] = "Tessary";
  // The next level starts this long (real time) after a completion: the celebration
  // minus a little, so the new board rises as the fireworks fade.
  static float NextLevelDelaySeconds();

  // Set in the scene.
  Gameplay::GameController* GameController = nullptr;
  Gameplay::GameOver* GameOver = nullptr;
  Gameplay::GameComplete* GameComplete = nullptr;
  platform::ObjectRef<Gameplay::Tutorial> Tutorial;  // goes once it has taught the swipe
  UI::XText* LevelText = nullptr;
  UI::XButton* RestartBtn = nullptr;
  UI::XButton* UndoBtn = nullptr;
  UI::ButtonHolder* SkipBt = nullptr;
  UI::XButton* SettingsBtn = nullptr;
  // The rolls so far against the level's best, the hint button and what drives the hint.
  UI::XText* RollsText = nullptr;
  UI::XButton* HintBtn = nullptr;
  Gameplay::HintDriver* Hint = nullptr;
  platform::Image* _background = nullptr;
  std::vector<std::string> _backgroundSprites;  // never empty

  std::string SceneName() const override { return kSceneName; }
  void OnActive(ZZ::DataPtr data) override;
  void OnShown() override;
  void OnHidden() override;
  // Back in play opens the settings popup, as its button does (Back again closes it).
  void OnKeyBack() override;
  void Update() override;

  // Read-outs for the front ends and tests.
  bool IsUseSkip() const { return _isUseSkip; }
  float SkipTimer() const { return _skipTimer; }
  bool EnableRewardAds() const { return _enableRewardAds; }
  bool IsPause() const { return _isPause; }
  bool IsTutorialShowing() const;

 private:
  void onStartGame();
  void onFinishLevel();
  void onGameOver();
  void onShowTutorialStep(Data::ObjectType type);
  void restart();
  void undo();
  // Restart and undo shown where they can act.
  void updateMoveButtons();
  void loadNextLevel();
  void onSkip();
  void onSkipHolderViewAdsSuccess();
  void onSkipHolderViewAdsFail();
  void onSettings();
  void reset(bool forceReset);
  void updateUI();
  void changeBackground();
  void updateSkipTimer();
  void startTutorial();
  void endTutorial();
  void settleFinishedLevel();
  void updateRolls();

  bool _isUseSkip = false;
  float _skipTimer = 0.0f;  // seconds of running play towards the skip
  bool _enableRewardAds = true;
  bool _isPause = false;

  std::vector<std::pair<platform::Event<>*, platform::Event<>::Id>> _gameEvents;
  platform::Event<Data::ObjectType>::Id _tutorialStepEvent = 0;
  platform::Event<>::Id _skipClick = 0;
  platform::Tween _nextLevelCall;  // the next level's build, due 2.3 s after a completion
  bool _tutorialRunning = false;
  glm::ivec3 _tutorialStart{0};  // the block's grid position when the tutorial began
};

}  // namespace Scenes
