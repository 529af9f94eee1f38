// Every pose the block can reach on a level, as a graph the solver and validator walk
// (the game's own graph, built from a level as levelkit reads it).
#pragma once

#include "gameplay/solver/pose_graph.h"
#include "tools/levelkit/level.h"

namespace Levelkit {

using Gameplay::Direction;
using Gameplay::BoxRules::Pose;

struct StateGraph : Gameplay::Solver::PoseGraph {
  // Builds from the block standing at `start` (as the board builder leaves it).
  // A start off the floor gives a graph with no nodes.
  static StateGraph Build(const Level& level, Cell start);
};

}  // namespace Levelkit
