/*
 * Has the game's PoseGraph builder do the work and assigns its result to the base part of a
 * StateGraph.
 */
#include "tools/levelkit/state_graph.h"

namespace Levelkit {

StateGraph StateGraph::Build(const Level& level, Cell start) {
  StateGraph g;
  static_cast<Gameplay::Solver::PoseGraph&>(g) =
      Gameplay::Solver::PoseGraph::Build(level.width, level.height, level.floor, Pose{start});
  return g;
}

}  // namespace Levelkit
