#include "gameplay/solver/solver.h"

#include "gameplay/directions.h"
#include "gameplay/solver/model_solver.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// A question whose budget ran out, asked again, carries on where it stopped: cut into
// small pieces (a fiftieth of its nodes, or a clock of a microsecond a call) it is
// still proved, within a bounded number of calls, where starting over each time never
// got there. A question asked in between leaves both answers right.
TEST(GameSolver, AQuestionCutShortCarriesOnWhenAskedAgain) {
  struct Case {
    int width, height;
    std::vector<Cell> holes;
  };
  for (const Case& c : std::vector<Case>{{6, 6, {}}, {5, 5, {{2, 2}}}, {6, 5, {{2, 2}, {4, 1}}}}) {
    Model::Board board(c.width, c.height);
    for (int z = 0; z < c.height; ++z)
      for (int x = 0; x < c.width; ++x)
        if (std::find(c.holes.begin(), c.holes.end(), Cell{x, z}) == c.holes.end()) board.SetFloor({x, z});
    board.SetStart({0, 0});
    const PoseGraph g = GraphOf(board);
    const Model::State start = Model::StartState(board, 0);
    const Model::State other = *Model::Step(board, start, Direction::Right);
    SolveOptions whole;
    whole.nodeBudget = 50'000'000;
    const Solution fresh = SolveFrom(g, start, whole);
    ASSERT_EQ(fresh.status, Solution::Status::Optimal);
    for (const bool clock : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (clock ? " by the clock" : " by nodes"));
      SolveOptions piece;
      piece.nodeBudget = clock ? ~uint64_t{0} : std::max<uint64_t>(100, fresh.nodes / 50);
      piece.timeBudgetMs = clock ? 0.001 : 0;
      Session session(g, piece);
      Solution s;
      int calls = 0;
      for (; calls < 2000; ++calls) {
        if (calls == 3) SolveFrom(session, other);  // cut short too: the first starts over
        s = SolveFrom(session, start);
        if (s.status != Solution::Status::Bounded) break;
      }
      ASSERT_EQ(s.status, Solution::Status::Optimal);
      EXPECT_EQ(s.rolls, fresh.rolls);
      EXPECT_LE(calls, clock ? 2000 : 110);
      Model::State at = start;
      for (char m : s.moves) at = *Model::Step(board, at, *Directions::FromLetter(m));
      EXPECT_TRUE(Model::IsComplete(board, at)) << s.moves;
    }
  }
}

}  // namespace
}  // namespace Gameplay::Solver
