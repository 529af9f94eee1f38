// The game's scenes as registered builders: the start-up scene "Entrance" (the start-up
// object with the audio catalogue), the gameplay scene and the popups.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/debug_build.h"

namespace App {

// The start-up backdrop's colour at its top, for a window or page to show before the
// game's first frame is drawn (the picture is "background_1").
inline constexpr glm::vec4 kStartColor{236 / 255.0f, 228 / 255.0f, 247 / 255.0f, 1.0f};

// The audio catalogue of the start-up scene: the clips "Audio/<id>.wav" for the game's
// sound ids; the block's flip is the regular (throttled) sound.
Entrances::SuperData StartupData();

// Registers every scene of the game that is not registered yet.
void RegisterGameScenes();

}  // namespace App
