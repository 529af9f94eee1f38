// The gameplay scene's pieces below the screen layer: the board rig, the effects, the
// swipe detector and the game controller, wired as the scene sets them up. The
// gameplay screen, the headless runner and tests build the game through this.
#pragma once

#include "gameplay/templates_board.h"

namespace ZInput {
class SwipeManager;
}

namespace Gameplay {

class GameController;
class EffectController;

struct GameplayRig {
  BoardRig Board;
  platform::GameObject* Root = nullptr;     // "Gameplay"
  platform::GameObject* Effects = nullptr;  // the effects parent; fireworks go to its parent
  GameController* Controller = nullptr;     // on "GameController", beside the swipe detector
  ZInput::SwipeManager* Swipes = nullptr;
  Gameplay::EffectController* EffectController = nullptr;
};

// Registers the board and effect templates and builds the rig under `parent`. The
// controller is not set up yet: call Controller->Setup() once, then Init().
GameplayRig MakeGameplayRig(platform::GameObject* parent = nullptr);

}  // namespace Gameplay
