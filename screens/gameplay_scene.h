// The gameplay scene "Tessary" as a registered scene builder: the board rig with its
// camera, the game controller and its helpers, a background canvas drawn behind the
// board, and the HUD canvas (caption, restart and settings buttons, the skip button,
// the tutorial and the end panels), all wired to the GameplayController.
//
// HUD layout, in canvas units of a phone held upright (540 x 960):
//   restart (top left) | "LEVEL n" (top centre) | settings (top right)
//   undo just under restart, clear of the caption
//   the board in the middle; the tutorial's hand over its lower half
//   the skip button slides up from below the bottom edge
#pragma once

#include <string>
#include <vector>

namespace Scenes {

class GameplayController;

namespace GameplayScene {
// The pictures behind the board, one drawn at random per level.
const std::vector<std::string>& BackgroundSprites();
inline constexpr int kBackgroundOrder = -10;  // behind the HUD canvas
}  // namespace GameplayScene

// Registers the "Tessary" scene (once; safe to call again).
void RegisterGameplayScene();

}  // namespace Scenes
