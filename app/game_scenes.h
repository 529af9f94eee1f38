// The game's scenes as registered builders: the start-up scene "Entrance" (the start-up
// object with the audio catalogue), the gameplay scene and the popups.
#pragma once

#include <string>
#include <vector>

#include "app/debug_build.h"

namespace App {

// The audio catalogue of the start-up scene: the clips "Audio/<id>.wav" for the game's
// sound ids; the block's flip is the regular (throttled) sound.
Entrances::SuperData StartupData();

// Registers every scene of the game that is not registered yet.
void RegisterGameScenes();

}  // namespace App
