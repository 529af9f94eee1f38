// Fewest rolls that paint every floor cell, from the level's start or from any state
// in play, by iterative deepening over (pose, painted cells) with admissible bounds, so
// a finished search is a proof. The level tools prove each level's minimum with it and
// the game asks it for the way on from where the player stands (hints).
//
//   const PoseGraph g = PoseGraph::Build(width, height, floor, Pose{start});
//   Solution best = Solve(g);                                   // from the start
//   Solution next = SolveFrom(g, pose, isPainted, HintOptions());
//   Session hints(g, HintOptions());                            // or, asked after every roll:
//   Solution again = hints.From(pose, isPainted);
//   // moves: 'U', 'D', 'L', 'R' per roll from `pose`; optimal when status == Optimal,
//   // else the best sequence found within the budget (and a proven lowerBound).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gameplay/solver/pose_graph.h"

namespace Gameplay::Solver {

struct SolveOptions {
  uint64_t nodeBudget = 20'000'000;  // search nodes before giving up on a proof
  double timeBudgetMs = 0;           // wall-clock limit on the proof as well; 0 for none
  size_t tableBytes = size_t{64} << 20;  // most memory the table of proven bounds takes
  size_t beamWidth = 64;             // states kept per step by the answer given when unproven
};

struct Solution {
  enum class Status {
    Optimal,     // rolls is the proven minimum
    Bounded,     // budget ran out: rolls is the best found, lowerBound is proven
    Unsolvable,  // some floor cell can never be covered
  };
  Status status = Status::Unsolvable;
  int rolls = -1;       // rolls of `moves`; -1 when unsolvable, or Bounded by a clock
                        // that ran out before any way was found
  std::string moves;    // one of 'U', 'D', 'L', 'R' per roll
  int lowerBound = 0;   // no sequence is shorter; equals rolls when optimal
  uint64_t nodes = 0;   // search nodes spent
};

// What a hint asks with: a node budget (the same answer on every machine) that keeps
// one answer on a shipped level within a frame's worth of time in the web page
// (docs/PERFORMANCE.md); a state it cannot prove in it gets the best sequence found.
SolveOptions HintOptions();

// The largest board the solver takes, in floor cells.
inline constexpr int kMaxSolverCells = 512;

// From the graph's start (node 0), whose cells count as painted. Throws
// std::invalid_argument above kMaxSolverCells cells.
Solution Solve(const PoseGraph& graph, const SolveOptions& options = {});

// From a state in play: the block at `pose` (its footprint counts as painted, as the
// game paints it on landing) and the floor cells for which `isPainted` holds. A pose
// off the graph (one the block cannot reach on this floor) gives Unsolvable. Throws
// std::invalid_argument above kMaxSolverCells cells.
Solution SolveFrom(const PoseGraph& graph, const Pose& pose, const std::function<bool(Cell)>& isPainted,
                   const SolveOptions& options = {});

// SolveFrom for one floor asked again and again (a hint after every few rolls): the
// bounds it proves for one question stay true for the next, so later answers come
// quicker. A question whose budget ran out, asked again next, carries on where it
// stopped: a search held to a few ms a call proves what one long call proves. The
// session holds its own copy of the graph and the search's tables (at most
// options.tableBytes for the table of bounds). Not for two threads at once.
class Session {
 public:
  explicit Session(PoseGraph graph, const SolveOptions& options = {});
  ~Session();
  Session(Session&&) noexcept;
  Session& operator=(Session&&) noexcept;

  const PoseGraph& Graph() const;
  Solution From(const Pose& pose, const std::function<bool(Cell)>& isPainted);
  Solution From(const Pose& pose, const std::function<bool(Cell)>& isPainted, const SolveOptions& options);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The search's bounds on their own, for the tests that hold each against exhaustive
// search: none may exceed the fewest rolls from the state. Not in the download's
// build (TESSARY_SOLVER_HINTS_ONLY).
namespace Detail {
struct Bounds {
  int tour = 0;     // the shortest way over a few far open cells
  int shape = 0;    // the landings that paint one cell or none
  int regions = 0;  // the windows' least costs, added up (built for big budgets)
  int all = 0;      // what the search takes: the largest of its bounds
};
Bounds BoundsAt(const PoseGraph& graph, const Pose& pose, const std::function<bool(Cell)>& isPainted);
}  // namespace Detail

}  // namespace Gameplay::Solver
