/*
 * Turns a state in play into numbered cells. The board becomes a pose graph, the solver searches
 * it from the current pose and paint, and its move letters are replayed on the model to see where
 * each roll lands.
 */
#include "gameplay/hint_plan.h"

#include <algorithm>

namespace Gameplay::Hints {

Solver::PoseGraph GraphOf(const Model::Board& board) {
  std::vector<uint8_t> floor(static_cast<std::size_t>(board.CellCount()), 0);
  for (int i = 0; i < board.CellCount(); ++i) floor[static_cast<std::size_t>(i)] = board.Floor().Test(i) ? 1 : 0;
  return Solver::PoseGraph::Build(board.Width(), board.Height(), floor, Model::Pose{board.Start()});
}

Solver::Solution WayOn(const Solver::PoseGraph& graph, const Model::Board& board, const Model::State& state,
                       std::uint64_t nodeBudget) {
  // The bounds test comes first, so Index is only asked about cells on the board.
  const auto painted = [&](Model::Cell c) { return board.InBounds(c) && state.painted.Test(board.Index(c)); };
  return Solver::SolveFrom(graph, state.pose, painted, {nodeBudget});
}

std::vector<Badge> Badges(const Model::Board& board, const Model::State& state, std::string_view moves, int rolls) {
  std::vector<Badge> badges;
  Model::State at = state;
  // Three moves with five rolls asked for give 3; an empty string gives no badges.
  const int count = std::min<int>(rolls, static_cast<int>(moves.size()));
  for (int k = 0; k < count; ++k) {
    Direction d;
    switch (moves[static_cast<std::size_t>(k)]) {
      case 'U': d = Direction::Up; break;
      case 'D': d = Direction::Down; break;
      case 'L': d = Direction::Left; break;
      case 'R': d = Direction::Right; break;
      default: return badges;
    }
    const std::optional<Model::State> next = Model::Step(board, at, d);
    if (!next) return badges;
    for (const Model::Cell& c : BoxRules::Footprint(next->pose)) {
      // If roll 1 lands on a cell and roll 3 returns to it, the cell keeps 1 and roll 3 adds only
      // its new cells.
      const bool seen = std::any_of(badges.begin(), badges.end(), [&](const Badge& b) { return b.cell == c; });
      if (!seen) badges.push_back({c, k + 1});
    }
    at = *next;
  }
  return badges;
}

}  // namespace Gameplay::Hints
