// The checks every shipped level must pass, made on the level exactly as the game
// reads it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/levelkit/level.h"

namespace Levelkit {

struct Verdict {
  bool ok = false;
  std::string reason;  // empty when ok; otherwise what is wrong and where
};

// Structure and reachability: one start point, on the floor, able to roll, and every
// floor cell covered by some pose the block can reach.
Verdict CheckLevel(const Level& level);

// Parses `text` with the game's loader, then CheckLevel. Loader errors become the reason.
Verdict CheckLevelText(std::string_view text);

// Level cell (column, row from the top) as the level designer sees it, e.g. "(3,0)".
std::string DescribeCell(const Level& level, Cell c);

}  // namespace Levelkit
