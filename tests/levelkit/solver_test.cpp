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

// Plain breadth-first search over (pose, painted): slow, obviously right. From the
// graph's node `from` with `painted` (a mask by floor index) already painted.
int BruteForce(const StateGraph& g, int from, uint64_t painted) {
  auto paint = [&](uint64_t m, int node) {
    for (int c : g.nodes[static_cast<size_t>(node)].cover)
      if (c >= 0) m |= uint64_t{1} << c;
    return m;
  };
  const uint64_t full = (uint64_t{1} << g.floorCount) - 1;
  std::map<std::pair<int, uint64_t>, int> seen;
  std::deque<std::pair<int, uint64_t>> queue{{from, paint(painted, from)}};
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

int BruteForce(const Level& l) { return BruteForce(StateGraph::Build(l, l.Starts().front()), 0, 0); }

// `rolls` random rolls from `node`, each cell the block lands on added to `painted`.
void RollAtRandom(const StateGraph& g, Prng& rng, int rolls, int& node, uint64_t& painted) {
  for (; rolls > 0; --rolls) {
    int t;
    while ((t = g.nodes[static_cast<size_t>(node)].next[static_cast<size_t>(rng.Below(4))]) < 0) {
    }
    node = t;
    for (int c : g.nodes[static_cast<size_t>(node)].cover)
      if (c >= 0) painted |= 1ull << c;
  }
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

// Hints ask from wherever the player stands: after random rolls (wasted ones
// included) the answer from there equals exhaustive search from there, and replaying
// it from that state paints the rest.
TEST(SolverTest, FromAnyStateMatchesExhaustiveSearch) {
  Prng rng(7);
  int checked = 0;
  for (int i = 0; i < 40; ++i) {
    const Level l = WalkBoard(rng, rng.Between(3, 5), rng.Between(3, 6), rng.Between(6, 16), rng.Between(0, 80));
    if (!CheckLevel(l).ok) continue;
    const StateGraph g = StateGraph::Build(l, l.Starts().front());
    int node = 0;
    uint64_t painted = 1ull << g.nodes[0].cover[0];
    RollAtRandom(g, rng, rng.Between(1, 8), node, painted);
    const Pose pose = g.nodes[static_cast<size_t>(node)].pose;
    const Solution s = SolveFrom(g, pose, [&](Cell c) { return (painted >> g.FloorIndexOf(c)) & 1; });
    ASSERT_EQ(s.status, Solution::Status::Optimal) << LevelToAscii(l);
    EXPECT_EQ(s.rolls, BruteForce(g, node, painted)) << LevelToAscii(l);
    uint64_t after = painted;
    Pose p = pose;
    for (char m : s.moves) {
      const Direction d = DirectionFromLetter(m);
      ASSERT_TRUE(BR::CanRoll(p, d, [&](Cell c) { return l.HasFloor(c); }));
      for (Cell c : BR::MoveCells(p, d)) after |= 1ull << g.FloorIndexOf(c);
      p = BR::Roll(p, d);
    }
    EXPECT_EQ(after, (uint64_t{1} << g.floorCount) - 1) << LevelToAscii(l) << s.moves;
    ++checked;
  }
  EXPECT_GT(checked, 25);
}

// A session keeps the bounds it proved between questions; along a played path its
// answers must stay those of a fresh search, including after rolls that paint nothing.
TEST(SolverTest, SessionAnswersLikeAFreshSearchAlongAPath) {
  const Level l = LevelFromAscii("#######\n#######\n###.###\n#######\nS######\n");
  const StateGraph g = StateGraph::Build(l, l.Starts().front());
  Gameplay::Solver::Session session(g);
  std::vector<bool> painted(static_cast<size_t>(g.floorCount), false);
  Pose pose = g.nodes[0].pose;
  auto isPainted = [&](Cell c) { return painted[static_cast<size_t>(g.FloorIndexOf(c))]; };
  painted[static_cast<size_t>(g.FloorIndexOf(pose.ref))] = true;
  // Out and back first (the back roll paints nothing), then the session's own answers.
  std::string played = "UD";
  for (size_t i = 0; i < 12; ++i) {
    const Solution fresh = SolveFrom(g, pose, isPainted);
    const Solution kept = session.From(pose, isPainted);
    ASSERT_EQ(kept.status, Solution::Status::Optimal);
    EXPECT_EQ(kept.rolls, fresh.rolls) << "after " << i << " rolls";
    if (kept.rolls == 0) break;
    const Direction d = DirectionFromLetter(i < played.size() ? played[i] : kept.moves[0]);
    for (Cell c : BR::MoveCells(pose, d)) painted[static_cast<size_t>(g.FloorIndexOf(c))] = true;
    pose = BR::Roll(pose, d);
  }
}

// Standing landings that paint nothing are the rolls between groups of open cells
// too: counted twice, this state's bound once came out above its optimum.
TEST(SolverTest, StandingAndTravelBetweenGroupsCountOnce) {
  const Level l = LevelFromAscii(
      "####..\n"
      "######\n"
      "S#####\n"
      "##.###\n");
  const StateGraph g = StateGraph::Build(l, l.Starts().front());
  // Column 0 above the bottom row is painted; the block lies over (1,1) and (2,1).
  const Pose lying = BR::Roll(Pose{{0, 1}}, Direction::Right);
  ASSERT_EQ(BR::Footprint(lying), BR::CellList(Cell{1, 1}, Cell{2, 1}));
  auto painted = [](Cell c) { return c.x == 0 && c.z >= 1; };
  uint64_t mask = 0;
  for (int c = 0; c < g.floorCount; ++c)
    if (painted(g.floorCells[static_cast<size_t>(c)])) mask |= uint64_t{1} << c;
  const Solution s = SolveFrom(g, lying, painted);
  EXPECT_EQ(s.status, Solution::Status::Optimal);
  EXPECT_EQ(s.rolls, BruteForce(g, g.NodeOf(lying), mask));
  EXPECT_EQ(s.rolls, 12);
}

TEST(SolverTest, FromAFinishedStateOrAnUnreachablePose) {
  const Level l = LevelFromAscii("S##\n");
  const StateGraph g = StateGraph::Build(l, l.Starts().front());
  const Solution done = SolveFrom(g, Pose{{0, 0}}, [](Cell) { return true; });
  EXPECT_EQ(done.status, Solution::Status::Optimal);
  EXPECT_EQ(done.rolls, 0);
  // Standing on the middle cell: the block cannot get there on a corridor of three.
  const Solution off = SolveFrom(g, Pose{{1, 0}}, [](Cell) { return false; });
  EXPECT_EQ(off.status, Solution::Status::Unsolvable);
}

// Past 128 cells the painted set no longer fits two words: a corridor of 3k + 1 cells
// takes 2k rolls (three cells for every stand-and-lie).
TEST(SolverTest, BoardsWiderThanTwoWords) {
  for (int k : {50, 100}) {
    const std::string board = "S" + std::string(static_cast<size_t>(3 * k), '#') + "\n";
    const Solution s = SolveAscii(board.c_str());
    EXPECT_EQ(s.status, Solution::Status::Optimal) << k;
    EXPECT_EQ(s.rolls, 2 * k);
    EXPECT_TRUE(PaintsEverything(LevelFromAscii(board), s.moves));
  }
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

// Round boards and two-wide corridors, the shapes the bounds are tuned for: from the
// start and from states along a walk, the bound a search proves before it has spent
// anything never exceeds the exhaustive minimum, and the full search meets it.
TEST(SolverTest, BoundsNeverExceedTheMinimumOnRoundAndNarrowBoards) {
  const char* boards[] = {
      ".##.\n####\n####\n.S#.\n",
      ".##.\n####\n####\nS##.\n",
      "#######\nS######\n",
      "##...\n##...\n#####\nS####\n",
      "###.\n####\n.###\nS##.\n",
  };
  Prng rng(5);
  for (const char* board : boards) {
    const Level l = LevelFromAscii(board);
    const StateGraph g = StateGraph::Build(l, l.Starts().front());
    const Solution full = Solve(g);
    ASSERT_EQ(full.status, Solution::Status::Optimal) << board;
    EXPECT_EQ(full.rolls, BruteForce(l)) << board;
    int node = 0;
    uint64_t painted = 1ull << g.nodes[0].cover[0];
    for (int step = 0; step < 6; ++step) {
      const Pose pose = g.nodes[static_cast<size_t>(node)].pose;
      const int minimum = BruteForce(g, node, painted);
      const Solution cut = SolveFrom(g, pose, [&](Cell c) { return (painted >> g.FloorIndexOf(c)) & 1; }, {0});
      EXPECT_LE(cut.lowerBound, minimum) << board << "after " << step << " rolls";
      EXPECT_GE(cut.rolls, minimum) << board << "after " << step << " rolls";
      RollAtRandom(g, rng, rng.Between(1, 3), node, painted);
    }
  }
}

// Each of the search's bounds on its own, from the start and from states along random
// walks on boards of several windows (the regions' bound adds windows up): none
// exceeds the exhaustive minimum, and each meets it somewhere, so one raised by a
// single roll fails here.
TEST(SolverTest, EachBoundAtMostTheMinimumAndSometimesEqual) {
  const char* boards[] = {
      "##....\n##....\n######\n######\n....##\nS...##\n",
      ".####.\n######\n######\n.S###.\n",
      "##.##\n#####\n#####\nS##..\n",
      "..###\n#####\n#####\nS###.\n",
      "S#######\n########\n",
  };
  struct Tight {
    const char* name;
    int Gameplay::Solver::Detail::Bounds::*bound;
    int met = 0;
  } tight[] = {{"tour", &Gameplay::Solver::Detail::Bounds::tour},
               {"shape", &Gameplay::Solver::Detail::Bounds::shape},
               {"regions", &Gameplay::Solver::Detail::Bounds::regions},
               {"all", &Gameplay::Solver::Detail::Bounds::all}};
  Prng rng(11);
  int states = 0;
  for (const char* board : boards) {
    const Level l = LevelFromAscii(board);
    const StateGraph g = StateGraph::Build(l, l.Starts().front());
    for (int walk = 0; walk < 4; ++walk) {
      int node = 0;
      uint64_t painted = 1ull << g.nodes[0].cover[0];
      for (int step = 0; step < 8; ++step) {
        const int minimum = BruteForce(g, node, painted);
        if (minimum <= 0) break;
        const auto b = Gameplay::Solver::Detail::BoundsAt(g, g.nodes[static_cast<size_t>(node)].pose,
                                                         [&](Cell c) { return (painted >> g.FloorIndexOf(c)) & 1; });
        ++states;
        for (Tight& t : tight) {
          EXPECT_LE(b.*t.bound, minimum) << t.name << "\n" << board << "after " << step << " walks";
          t.met += b.*t.bound == minimum;
        }
        RollAtRandom(g, rng, rng.Between(1, 4), node, painted);
      }
    }
  }
  EXPECT_GT(states, 60);
  for (const Tight& t : tight) EXPECT_GT(t.met, 0) << t.name << " never meets the minimum";
}

// A budget big enough for the wider look, on a board it does not settle: the answer
// (its best sequence reworked window by window) still paints everything, keeps above
// the proven bound and is no longer than what the plain search gives.
TEST(SolverTest, BigBudgetUnsettledStillAnswersWithAWholeSequence) {
  const char* board =
      "..######..\n"
      ".########.\n"
      ".########.\n"
      ".########.\n"
      ".########.\n"
      ".########.\n"
      ".########.\n"
      "..S#####..\n";
  const Solution big = SolveAscii(board, 5'000'000);
  const Solution plain = SolveAscii(board, 4'900'000);
  ASSERT_NE(big.status, Solution::Status::Unsolvable);
  EXPECT_TRUE(PaintsEverything(LevelFromAscii(board), big.moves)) << big.moves;
  EXPECT_EQ(big.rolls, static_cast<int>(big.moves.size()));
  EXPECT_GE(big.rolls, big.lowerBound);
  EXPECT_LE(big.rolls, plain.rolls);
}

TEST(SolverTest, MoveLetters) {
  for (Direction d : BR::AllDirections) EXPECT_EQ(DirectionFromLetter(MoveLetter(d)), d);
  EXPECT_EQ(DirectionFromLetter('u'), Direction::Up);
  EXPECT_THROW(DirectionFromLetter('X'), std::invalid_argument);
}

}  // namespace
}  // namespace Levelkit
