#include "tools/levelkit/solver.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "tools/levelkit/generator.h"
#include "tools/levelkit/validator.h"

namespace Levelkit {
namespace {

namespace BR = Gameplay::BoxRules;

Solution SolveAscii(const char* board, uint64_t budget = SolveOptions{}.nodeBudget) {
  const Level l = LevelFromAscii(board);
  return Solve(StateGraph::Build(l, l.Starts().front()), {budget});
}

// Replays with the game's rules; true when every roll is allowed and all is painted.
bool PaintsEverything(const Level& l, const std::string& moves) {
  std::vector<uint8_t> painted(l.floor.size(), 0);
  BR::Pose pose{l.Starts().front()};
  painted[l.Index(pose.ref)] = 1;
  for (char m : moves) {
    const Direction d = DirectionFromLetter(m);
    if (!BR::CanRoll(pose, d, [&](Cell c) { return l.HasFloor(c); })) return false;
    for (Cell c : BR::MoveCells(pose, d)) painted[l.Index(c)] = 1;
    pose = BR::Roll(pose, d);
  }
  for (Cell c : l.FloorCells())
    if (!painted[l.Index(c)]) return false;
  return true;
}

// Plain breadth-first search over (pose, painted): slow, obviously right.
int BruteForce(const Level& l) {
  const StateGraph g = StateGraph::Build(l, l.Starts().front());
  auto paint = [&](uint64_t m, int node) {
    for (int c : g.nodes[static_cast<size_t>(node)].cover)
      if (c >= 0) m |= uint64_t{1} << c;
    return m;
  };
  const uint64_t full = (uint64_t{1} << g.floorCount) - 1;
  std::map<std::pair<int, uint64_t>, int> seen;
  std::deque<std::pair<int, uint64_t>> queue{{0, paint(0, 0)}};
  seen[queue.front()] = 0;
  while (!queue.empty()) {
    const auto cur = queue.front();
    queue.pop_front();
    if (cur.second == full) return seen[cur];
    for (int t : g.nodes[static_cast<size_t>(cur.first)].next) {
      if (t < 0) continue;
      const std::pair<int, uint64_t> nxt{t, paint(cur.second, t)};
      if (seen.emplace(nxt, seen[cur] + 1).second) queue.push_back(nxt);
    }
  }
  return -1;
}

TEST(SolverTest, KnownMinimums) {
  struct Case { const char* name; const char* board; int rolls; };
  const Case cases[] = {
      {"single cell, painted at the start", "S\n", 0},
      {"corridor of three", "S##\n", 1},
      {"corridor of seven", "S######\n", 4},
      {"corridor of ten", "S#########\n", 6},
      {"3x3 square from a corner", "###\n###\nS##\n", 5},
      {"pocket only a lying block covers", "S###\n.##.\n", 4},
  };
  for (const Case& c : cases) {
    const Solution s = SolveAscii(c.board);
    EXPECT_EQ(s.status, Solution::Status::Optimal) << c.name;
    EXPECT_EQ(s.rolls, c.rolls) << c.name;
    EXPECT_EQ(s.lowerBound, c.rolls) << c.name;
    EXPECT_TRUE(PaintsEverything(LevelFromAscii(c.board), s.moves)) << c.name << " " << s.moves;
  }
}

TEST(SolverTest, UncoverableCellAndNoRollAreUnsolvable) {
  // The corner cell of the L can never be covered; the two cells leave no roll at all.
  for (const char* board : {"S#.\n.##\n", "S#\n"}) {
    const Solution s = SolveAscii(board);
    EXPECT_EQ(s.status, Solution::Status::Unsolvable) << board;
    EXPECT_EQ(s.rolls, -1);
  }
}

// The bounds must never overestimate: on small random boards the answer equals
// exhaustive search.
TEST(SolverTest, MatchesExhaustiveSearchOnSmallBoards) {
  Prng rng(99);
  int checked = 0;
  for (int i = 0; i < 60; ++i) {
    const Level l = WalkBoard(rng, rng.Between(3, 5), rng.Between(3, 6), rng.Between(6, 16), rng.Between(0, 80));
    if (!CheckLevel(l).ok) continue;
    const Solution s = Solve(StateGraph::Build(l, l.Starts().front()));
    ASSERT_EQ(s.status, Solution::Status::Optimal);
    EXPECT_EQ(s.rolls, BruteForce(l)) << LevelToAscii(l);
    EXPECT_TRUE(PaintsEverything(l, s.moves));
    ++checked;
  }
  EXPECT_GT(checked, 40);
}

TEST(SolverTest, OutOfBudgetGivesBestFoundAndAProvenBound) {
  const char* board = "#######\n#######\n###.###\n#######\nS######\n";
  const Solution exact = SolveAscii(board);
  ASSERT_EQ(exact.status, Solution::Status::Optimal);
  const Solution cut = SolveAscii(board, 5);
  EXPECT_EQ(cut.status, Solution::Status::Bounded);
  EXPECT_LE(cut.lowerBound, exact.rolls);
  EXPECT_GE(cut.rolls, exact.rolls);
  EXPECT_TRUE(PaintsEverything(LevelFromAscii(board), cut.moves));
}

TEST(SolverTest, MoveLetters) {
  for (Direction d : BR::AllDirections) EXPECT_EQ(DirectionFromLetter(MoveLetter(d)), d);
  EXPECT_EQ(DirectionFromLetter('u'), Direction::Up);
  EXPECT_THROW(DirectionFromLetter('X'), std::invalid_argument);
}

}  // namespace
}  // namespace Levelkit
