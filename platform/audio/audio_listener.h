// Where the game is heard from. A game has one, on an object that lives for the whole
// run; the outputs mix without position, so it marks the hearing point and nothing more.
#pragma once

#include "platform/core/game_object.h"

namespace platform {

class AudioListener : public Component {};

}  // namespace platform
