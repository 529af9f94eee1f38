#include "gameplay/solver/solver.h"

#include <gtest/gtest.h>

namespace Gameplay::Solver {
namespace {

// The game's own use, without the level tools: a floor as cells, the block standing at
// a corner of a 3 x 3 square. Also built for the web, where hints run.
TEST(GameSolver, FromTheStartAndFromAStateInPlay) {
  const std::vector<uint8_t> floor(9, 1);
  const PoseGraph g = PoseGraph::Build(3, 3, floor, Pose{{0, 0}});
  const Solution start = Solve(g);
  EXPECT_EQ(start.status, Solution::Status::Optimal);
  EXPECT_EQ(start.rolls, 5);

  // After Up the block lies over (0,1) and (0,2); the bottom row's two other cells and
  // the middle and right columns are left.
  const Pose lying = BoxRules::Roll(Pose{{0, 0}}, Direction::Up);
  auto painted = [](Cell c) { return c.x == 0; };
  const Solution next = SolveFrom(g, lying, painted, HintOptions());
  // Six cells in two columns: a lying block cannot cross them in three rolls.
  EXPECT_EQ(next.status, Solution::Status::Optimal);
  EXPECT_EQ(next.rolls, 4);
  EXPECT_EQ(next.moves.size(), 4u);
  Session session(g, HintOptions());
  EXPECT_EQ(session.From(lying, painted).rolls, next.rolls);
}

}  // namespace
}  // namespace Gameplay::Solver
