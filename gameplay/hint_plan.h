// The way on from where the player stands, for the hint: a shortest completion from a
// state in play (the solver's), and the number badges it puts on the board, in order.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "gameplay/level_model.h"
#include "gameplay/solver/pose_graph.h"
#include "gameplay/solver/solver.h"

namespace Gameplay::Hints {

// Rolls of the way on that the badges show: enough to see where it leads, few enough
// to leave the rest of the puzzle to the player.
inline constexpr int BadgeRolls = 5;

struct Badge {
  Model::Cell cell;  // a level cell (no margin)
  int number = 0;    // 1 for the first roll's cells, 2 for the next, ...
  bool operator==(const Badge&) const = default;
};

// The board's graph of block poses, from its start.
Solver::PoseGraph GraphOf(const Model::Board& board);

// A shortest completion from `state`, proved when the status says Optimal; within a
// spent budget the best way found (still a completion) and Bounded.
Solver::Solution WayOn(const Solver::PoseGraph& graph, const Model::Board& board, const Model::State& state,
                       std::uint64_t nodeBudget);

// The badges of the first `rolls` rolls of `moves` from `state`: roll k numbers the
// cells the block lands on with k. A cell the way crosses twice keeps its first
// number, the one the player needs first. Stops at a roll the board refuses.
std::vector<Badge> Badges(const Model::Board& board, const Model::State& state, std::string_view moves,
                          int rolls = BadgeRolls);

}  // namespace Gameplay::Hints
