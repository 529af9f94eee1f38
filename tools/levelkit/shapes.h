// The hand-drawn first levels.
#pragma once

#include <string>
#include <vector>

#include "tools/levelkit/level.h"

namespace Levelkit {

// The first eleven levels, in play order, drawn as text (LevelFromAscii), start marked.
const std::vector<std::string>& TeachingBoards();

}  // namespace Levelkit
