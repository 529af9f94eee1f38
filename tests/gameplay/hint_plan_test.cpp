#include "gameplay/hint_plan.h"
#include "gameplay/hint_search.h"
#include "platform/core/worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace Gameplay::Hints {
namespace {

using Model::Board;
using Model::Cell;
using Model::State;

// A row of `n` floor cells, the block starting on `start`.
Board Row(int n, int start) {
  Board b(n, 1);
  for (int x = 0; x < n; ++x) b.SetFloor({x, 0});
  b.SetStart({start, 0});
  return b;
}

State Play(const Board& b, State s, const std::string& moves) {
  for (char m : moves) {
    const Direction d = m == 'L' ? Direction::Left : m == 'R' ? Direction::Right : m == 'U' ? Direction::Up : Direction::Down;
    s = Model::Step(b, s, d).value();
  }
  return s;
}

TEST(HintBadges, NumberEachRollsLandingCellsInOrderAndKeepTheFirstNumberOfACellCrossedTwice) {
  const Board b = Row(5, 2);
  const State start = Model::StartState(b, 0);
  // Left lays the block on cells 0 and 1, right stands it on 2, left lays it on 0 and 1 again.
  EXPECT_EQ(Badges(b, start, "LRL"), (std::vector<Badge>{{{0, 0}, 1}, {{1, 0}, 1}, {{2, 0}, 2}}));
  EXPECT_EQ(Badges(b, start, "LRRL", 3), (std::vector<Badge>{{{0, 0}, 1}, {{1, 0}, 1}, {{2, 0}, 2}, {{3, 0}, 3}, {{4, 0}, 3}}));
  // Only the first rolls, and nothing past a roll the board refuses.
  EXPECT_EQ(Badges(b, start, "LRRL", 1).size(), 2u);
  EXPECT_TRUE(Badges(b, start, "ULR").empty());
  EXPECT_EQ(Badges(b, start, "LU").size(), 2u);
}

// From where the player stands, not from the level's start: the way on is the shortest
// completion of that state, and it completes it.
TEST(HintWayOn, IsAShortestCompletionFromTheCurrentState) {
  const Board b = Row(7, 0);
  const Solver::PoseGraph g = GraphOf(b);
  const State start = Model::StartState(b, 0);

  Solver::Solution s = WayOn(g, b, start, 1'000'000);
  ASSERT_EQ(s.status, Solver::Solution::Status::Optimal);
  EXPECT_EQ(s.moves, "RRRR");

  // Two rolls in: two to go, and the badges start at the next roll's cells.
  const State mid = Play(b, start, "RR");
  s = WayOn(g, b, mid, 1'000'000);
  ASSERT_EQ(s.status, Solver::Solution::Status::Optimal);
  EXPECT_EQ(s.moves, "RR");
  EXPECT_EQ(Badges(b, mid, s.moves), (std::vector<Badge>{{{4, 0}, 1}, {{5, 0}, 1}, {{6, 0}, 2}}));

  // Gone the long way round: the hint turns the player back rather than restarting.
  const State back = Play(b, start, "RRL");  // lying on 1 and 2 again, 3 painted
  s = WayOn(g, b, back, 1'000'000);
  ASSERT_EQ(s.status, Solver::Solution::Status::Optimal);
  EXPECT_EQ(s.rolls, 3);
  EXPECT_TRUE(Model::IsComplete(b, Play(b, back, s.moves)));
}

TEST(HintWayOn, ASpentBudgetStillGivesAWayThatCompletes) {
  // A square with a hole: enough branching that a budget of a few nodes runs out.
  Board b(5, 5);
  for (int z = 0; z < 5; ++z)
    for (int x = 0; x < 5; ++x)
      if (x != 2 || z != 2) b.SetFloor({x, z});
  b.SetStart({0, 0});
  const State start = Model::StartState(b, 0);
  const Solver::Solution s = WayOn(GraphOf(b), b, start, 50);
  ASSERT_EQ(s.status, Solver::Solution::Status::Bounded);
  EXPECT_TRUE(Model::IsComplete(b, Play(b, start, s.moves)));
}

// Sliced on the frame thread (as on the web) or handed to a worker thread: the same
// shortest way, and a newer question drops the older one's answer.
TEST(HintSearchTest, FindsTheShortestWayWithOrWithoutWorkerThreads) {
  Board b(6, 5);
  for (int z = 0; z < 5; ++z)
    for (int x = 0; x < 6; ++x)
      if (!(x == 2 && z == 2) && !(x == 4 && z == 1)) b.SetFloor({x, z});
  b.SetStart({0, 0});
  const State start = Model::StartState(b, 0);
  const State there = Play(b, start, "RRU");
  const int shortest = WayOn(GraphOf(b), b, there, 50'000'000).rolls;
  for (const bool threads : {false, true}) {
    // The web has no worker threads: its jobs wait for frames, which this test has not.
    if (threads && !platform::WorkersHaveThreads()) continue;
    SCOPED_TRACE(threads ? "worker thread" : "frame slices");
    HintSearch search(threads);
    std::optional<Solver::Solution> answer = search.Start(b, there);
    for (int i = 0; !answer && i < 20'000; ++i) {
      if (threads) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      answer = search.Take();
    }
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, Solver::Solution::Status::Optimal);
    EXPECT_EQ(answer->rolls, shortest);
    EXPECT_TRUE(Model::IsComplete(b, Play(b, there, answer->moves)));
    EXPECT_FALSE(search.IsSearching());

    // Asked again from the start and dropped: nothing comes of it.
    if (!search.Start(b, start)) {
      search.Cancel();
      EXPECT_FALSE(search.IsSearching());
      EXPECT_FALSE(search.Take());
    }
  }
}

// Found ahead while nobody waits, then asked: the answer is there at once, and so it is
// from wherever the player rolls along it or takes rolls back to.
TEST(HintSearchTest, AnAnswerFoundAheadOrAlongAKeptWayIsThereAtOnce) {
  Board b(6, 5);
  for (int z = 0; z < 5; ++z)
    for (int x = 0; x < 6; ++x)
      if (!(x == 1 && z == 3) && !(x == 4 && z == 1)) b.SetFloor({x, z});
  b.SetStart({0, 0});
  const State there = Play(b, Model::StartState(b, 0), "RU");
  const int shortest = WayOn(GraphOf(b), b, there, 50'000'000).rolls;
  for (const bool threads : {false, true}) {
    if (threads && !platform::WorkersHaveThreads()) continue;
    SCOPED_TRACE(threads ? "worker thread" : "frame slices");
    HintSearch search(threads);
    search.Prepare(b, there);
    EXPECT_FALSE(search.IsSearching());  // nobody asked
    for (int i = 0; search.IsBusy() && i < 20'000; ++i) {
      if (threads) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      EXPECT_FALSE(search.Take());  // nothing is given unasked
    }
    ASSERT_FALSE(search.IsBusy());
    std::optional<Solver::Solution> answer = search.Start(b, there);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, Solver::Solution::Status::Optimal);
    EXPECT_EQ(answer->rolls, shortest);
    EXPECT_EQ(search.LastSlices(), 0);

    // Two rolls along it: the rest of the way, with no search.
    const State on = Play(b, there, answer->moves.substr(0, 2));
    const std::optional<Solver::Solution> rest = search.Start(b, on);
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->status, Solver::Solution::Status::Optimal);
    EXPECT_EQ(rest->moves, answer->moves.substr(2));
    EXPECT_TRUE(Model::IsComplete(b, Play(b, on, rest->moves)));
    EXPECT_EQ(search.LastSlices(), 0);
    EXPECT_FALSE(search.IsBusy());
    // Rolls taken back: known again.
    const std::optional<Solver::Solution> back = search.Start(b, there);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->moves, answer->moves);
    // Another board forgets them.
    Board other = b;
    other.SetFloor({1, 3});
    EXPECT_FALSE(search.Covers(other, there));
  }
}

}  // namespace
}  // namespace Gameplay::Hints
