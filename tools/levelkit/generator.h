// Builds the whole shipped level set from one seed: the hand-drawn first levels,
// then boards of the shape families, each kept only when it plays to its pool's
// targets (grade.h): the first pool's easy and bonus levels, the second pool's hard
// and later bonus levels.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/levelkit/level.h"
#include "tools/levelkit/prng.h"
#include "tools/levelkit/solver.h"

namespace Levelkit {

struct GeneratedLevel {
  std::string name;    // "level_easy_1"
  std::string family;  // "rooms", "symmetric", "spiral", "spurs"; "first" for the drawn ones
  Level level;
  Solution solution;
};

struct GenerateOptions {
  uint64_t seed = 0;
  // Levels per tier. A smaller count gives the first levels of the full set, unchanged.
  int easy = 197;
  int hard = 46;
  int bonus = 83;
  // Threads grading candidates; the levels come out the same for any count.
  int threads = 1;
  std::function<void(const GeneratedLevel&)> onLevel;  // after each level is settled
};

// Deterministic from the seed; every level validates and is solved optimally.
std::vector<GeneratedLevel> GenerateLevelSet(const GenerateOptions& options);

// A key equal for two boards exactly when their floors match under a rotation or
// reflection.
std::string BoardKey(const Level& level);

// The largest board a level may have, in cells.
inline constexpr int kMaxWidth = 9;
inline constexpr int kMaxHeight = 12;

// Floor built from a random walk of the block inside a w x h box: every cell is
// covered by a pose the walk reached, so the board is always coverable from the
// walk's start, which becomes the level's start.
// straightPercent biases the walk to keep rolling the same way.
Level WalkBoard(Prng& rng, int w, int h, int targetCells, int straightPercent);

}  // namespace Levelkit
