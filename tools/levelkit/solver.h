// levelkit's view of the game's solver (gameplay/solver): fewest rolls that paint every
// floor cell of a level, proven within a node budget.
#pragma once

#include "gameplay/solver/solver.h"
#include "tools/levelkit/state_graph.h"

namespace Levelkit {

using Gameplay::Solver::kMaxSolverCells;
using Gameplay::Solver::Solution;
using Gameplay::Solver::SolveOptions;
// Solve(graph, options): from the graph's start, whose cell counts as painted.
using Gameplay::Solver::Solve;
using Gameplay::Solver::SolveFrom;

char MoveLetter(Direction d);
// 'U', 'D', 'L', 'R' (either case); throws std::invalid_argument for anything else.
Direction DirectionFromLetter(char c);

}  // namespace Levelkit
