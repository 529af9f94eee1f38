// Every pose the block can reach on a level, as a graph the solver and validator walk.
// Poses that cover the same cells behave alike under every roll, so each node stands
// for one set of covered cells.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/levelkit/level.h"

namespace Levelkit {

using Gameplay::Direction;
using Gameplay::BoxRules::Pose;

struct StateGraph {
  static constexpr int kNone = -1;

  struct Node {
    Pose pose;                  // one pose with this footprint, reached by the rules
    std::array<int, 4> next{};  // node after rolling each Direction, or kNone
    std::array<int, 2> cover{}; // floor indices covered; cover[1] = kNone when standing
  };

  int width = 0;
  int floorCount = 0;
  std::vector<int> floorIndex;  // level cell index -> floor index, or kNone
  std::vector<Cell> floorCells; // floor index -> cell
  std::vector<Node> nodes;      // reachable from the start; node 0 is the start

  // Builds from the block standing at `start` (as the board builder leaves it).
  // A start off the floor gives a graph with no nodes.
  static StateGraph Build(const Level& level, Cell start);
};

}  // namespace Levelkit
