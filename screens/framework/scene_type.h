// The kinds of screen the scene manager knows. Full scenes form the bottom of the
// stack, popups and views are stacked above them, and the two fixed overlays live
// outside the stack and are only switched on and off.
#pragma once

#include <cstdint>

namespace ZZ {

enum class SceneType : std::int32_t {
  DEFAULT = 0,           // loaded without any command (the scene the app starts in)
  SCENE = 1,             // replaces the screens below it (they stay loaded, deactivated)
  SCENE_CLEAR_ALL = 2,   // loaded after everything else was unloaded
  POPUP = 3,             // a dialog with dimming shields behind its canvases
  VIEW = 4,              // stacked above the current screens, no shields
  VIEW_FULL_SCREEN = 5,  // a view that deactivates the screen below once shown
  LOADING = 6,           // the fixed loading overlay
  TAB = 7,               // the fixed tab overlay
};

// Popups, views and the fixed overlays: the kinds that get their shown notification
// as soon as their show ends (full scenes wait for the fade-in).
inline bool IsAboveScenes(SceneType type) {
  return static_cast<std::int32_t>(type) > static_cast<std::int32_t>(SceneType::SCENE_CLEAR_ALL);
}

}  // namespace ZZ
