#include "gameplay/solver/model_solver.h"

namespace Gameplay::Solver {

namespace {
// The painted set is read by cell; a state of another board's size paints nothing
// outside its own cells.
auto PaintedOf(const PoseGraph& graph, const Model::State& state) {
  return [&graph, &state](Cell c) {
    const int i = c.z * graph.width + c.x;
    return i >= 0 && i < state.painted.size() && state.painted.Test(i);
  };
}
}  // namespace

PoseGraph GraphOf(const Model::Board& board) {
  std::vector<uint8_t> floor(static_cast<size_t>(board.CellCount()), 0);
  for (int i = 0; i < board.CellCount(); ++i) floor[static_cast<size_t>(i)] = board.Floor().Test(i) ? 1 : 0;
  return PoseGraph::Build(board.Width(), board.Height(), floor, Pose{board.Start()});
}

Solution SolveFrom(const PoseGraph& graph, const Model::State& state, const SolveOptions& options) {
  return SolveFrom(graph, state.pose, PaintedOf(graph, state), options);
}

Solution SolveFrom(Session& session, const Model::State& state) {
  return session.From(state.pose, PaintedOf(session.Graph(), state));
}

}  // namespace Gameplay::Solver
