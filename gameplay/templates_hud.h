// The gameplay HUD's pieces below the screen layer: the tutorial overlay with its hand
// and trail, and the two end panels. Each is assembled under a canvas object given by
// the caller; sizes are HUD canvas units (hud_pieces.h). Sprite names are for the
// front ends.
#pragma once

#include "platform/core/game_object.h"

namespace Gameplay {

class Tutorial;
class GameComplete;
class GameOver;

namespace HudTemplates {
inline constexpr char TutorialTrail[] = "TutorialTrail";  // the trail behind the hand
inline constexpr char HandSprite[] = "hand";
inline constexpr char TrailSprite[] = "glow";
inline constexpr char SwipeHint[] = "Swipe to roll the block";
}  // namespace HudTemplates

// Registers the HUD templates that are not registered yet; safe to call again.
void RegisterHudTemplates();

// The overlay starts hidden; nothing of it catches a touch, so swipes that begin on the
// hand still reach the board.
Tutorial* MakeTutorial(platform::GameObject* canvas);
GameComplete* MakeGameComplete(platform::GameObject* canvas);
GameOver* MakeGameOver(platform::GameObject* canvas);

}  // namespace Gameplay
