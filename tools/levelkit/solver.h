// Fewest rolls that paint every floor cell of a level, by iterative deepening over
// (pose, painted cells) with admissible bounds, so a finished search is a proof.
#pragma once

#include <cstdint>
#include <string>

#include "tools/levelkit/state_graph.h"

namespace Levelkit {

struct SolveOptions {
  uint64_t nodeBudget = 20'000'000;  // search nodes before giving up on a proof
};

struct Solution {
  enum class Status {
    Optimal,     // rolls is the proven minimum
    Bounded,     // budget ran out: rolls is the best found, lowerBound is proven
    Unsolvable,  // some floor cell can never be covered
  };
  Status status = Status::Unsolvable;
  int rolls = -1;       // rolls of `moves`; -1 when unsolvable
  std::string moves;    // one of 'U', 'D', 'L', 'R' per roll
  int lowerBound = 0;   // no sequence is shorter; equals rolls when optimal
  uint64_t nodes = 0;   // search nodes spent
};

// The largest board the solver takes, in floor cells (a 9 x 12 board holds 108).
inline constexpr int kMaxSolverCells = 128;

// `graph` is the level's graph from its start (StateGraph::Build). The start cell
// counts as painted. Throws std::invalid_argument above kMaxSolverCells cells.
Solution Solve(const StateGraph& graph, const SolveOptions& options = {});

char MoveLetter(Direction d);
// 'U', 'D', 'L', 'R' (either case); throws std::invalid_argument for anything else.
Direction DirectionFromLetter(char c);

}  // namespace Levelkit
