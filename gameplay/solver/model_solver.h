// The solver asked in the model's own terms (gameplay/level_model.h): a board and a
// state in play, cells indexed alike (z * width + x, no margin).
#pragma once

#include "gameplay/level_model.h"
#include "gameplay/solver/solver.h"

namespace Gameplay::Solver {

// The graph of every pose the block reaches from the board's start.
PoseGraph GraphOf(const Model::Board& board);

// A shortest completion from `state` (hints use HintOptions()).
Solution SolveFrom(const PoseGraph& graph, const Model::State& state, const SolveOptions& options);
Solution SolveFrom(Session& session, const Model::State& state);

}  // namespace Gameplay::Solver
