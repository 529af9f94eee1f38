// Board shapes for the bonus tier and the hand-drawn first levels.
#pragma once

#include <string>
#include <vector>

#include "tools/levelkit/level.h"
#include "tools/levelkit/prng.h"

namespace Levelkit {

struct Shape {
  std::string family;  // "letter", "ring", "spiral", ...
  Level level;         // floor only, no markers
};

// The first eleven levels, in play order, drawn as text (LevelFromAscii), start marked.
const std::vector<std::string>& TeachingBoards();

// Candidate bonus shapes, in a fixed order; some may not be coverable, the caller checks.
std::vector<Shape> BonusShapes(Prng& rng);

}  // namespace Levelkit
