// Every pose the block can reach on a floor, as a graph the solver walks. Poses that
// cover the same cells behave alike under every roll, so each node stands for one set
// of covered cells. Built from the block's own rules, so the game, the hints and the
// level tools agree on every move.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "gameplay/box_rules.h"

namespace Gameplay::Solver {

using BoxRules::Cell;
using BoxRules::Pose;

struct PoseGraph {
  static constexpr int kNone = -1;

  struct Node {
    Pose pose;                  // one pose with this footprint, reached by the rules
    std::array<int, 4> next{};  // node after rolling each Direction, or kNone
    std::array<int, 2> cover{}; // floor indices covered; cover[1] = kNone when standing
  };

  int width = 0;
  int height = 0;
  int floorCount = 0;
  std::vector<int> floorIndex;  // cell index z * width + x -> floor index, or kNone
  std::vector<Cell> floorCells; // floor index -> cell, by z, then x
  std::vector<Node> nodes;      // reachable from the start; node 0 is the start

  // `floor` holds width * height cells, z * width + x, non-zero where a tile is. The
  // graph holds what the block reaches from `start`; a start whose footprint is not all
  // floor gives a graph with no nodes.
  static PoseGraph Build(int width, int height, const std::vector<uint8_t>& floor, const Pose& start);

  // The node whose footprint is the pose's, or kNone when the block never gets there.
  int NodeOf(const Pose& pose) const;
  // Floor index of a cell, or kNone off the floor.
  int FloorIndexOf(Cell c) const;

 protected:
  int FootprintKey(const Pose& pose) const;
  std::vector<int> nodeOfKey_;  // FootprintKey -> node, or kNone
};

}  // namespace Gameplay::Solver
