#include "gameplay/solver/solver.h"

#include "gameplay/directions.h"
#include "gameplay/solver/model_solver.h"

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

// In the model's terms: the answer from a state, played through the model's own step
// function, completes the level in exactly that many rolls.
TEST(GameSolver, AnswerFromAModelStatePlaysThroughTheStepFunction) {
  Model::Board board(4, 3);
  for (int z = 0; z < 3; ++z)
    for (int x = 0; x < 4; ++x) board.SetFloor({x, z});
  board.SetStart({0, 0});
  const PoseGraph g = GraphOf(board);
  Model::State state = *Model::Step(board, Model::StartState(board, 0), Direction::Up);
  state = *Model::Step(board, state, Direction::Right);
  const Solution s = SolveFrom(g, state, HintOptions());
  ASSERT_EQ(s.status, Solution::Status::Optimal);
  Session session(g, HintOptions());
  EXPECT_EQ(SolveFrom(session, state).rolls, s.rolls);
  for (char m : s.moves) {
    const auto next = Model::Step(board, state, *Directions::FromLetter(m));
    ASSERT_TRUE(next.has_value()) << s.moves;
    state = *next;
  }
  EXPECT_TRUE(Model::IsComplete(board, state)) << s.moves;
  EXPECT_EQ(state.rolls, 2 + s.rolls);
}

// Every width of the search the build holds (one word of 64 cells up to the widest; the
// web build skips the middle ones and sends those boards to the widest): the hint's
// answer on an open floor, played through the model, completes it.
TEST(GameSolver, HintCompletesBoardsOfEveryWidth) {
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{8, 8}, {9, 8}, {12, 12}, {17, 16}}) {
    Model::Board board(w, h);
    for (int z = 0; z < h; ++z)
      for (int x = 0; x < w; ++x) board.SetFloor({x, z});
    board.SetStart({0, 0});
    Model::State state = Model::StartState(board, 0);
    const Solution s = SolveFrom(GraphOf(board), state, HintOptions());
    ASSERT_NE(s.status, Solution::Status::Unsolvable) << w << "x" << h;
    EXPECT_GE(s.rolls, s.lowerBound) << w << "x" << h;
    for (char m : s.moves) {
      const auto next = Model::Step(board, state, *Directions::FromLetter(m));
      ASSERT_TRUE(next.has_value()) << w << "x" << h << " " << s.moves;
      state = *next;
    }
    EXPECT_TRUE(Model::IsComplete(board, state)) << w << "x" << h << " " << s.moves;
    EXPECT_EQ(state.rolls, s.rolls) << w << "x" << h;
  }
}

}  // namespace
}  // namespace Gameplay::Solver
