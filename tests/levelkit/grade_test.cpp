#include "tools/levelkit/grade.h"

#include <gtest/gtest.h>

#include "tools/levelkit/sheet.h"

namespace Levelkit {
namespace {

struct Case {
  const char* board;
  int rolls;
  double shortest;   // distinct shortest roll sequences
  int againstGreed;  // steps where every shortest solution paints less than it could
  int greedyRolls;
};

// Expected figures from enumerating every roll sequence of the optimal length.
TEST(GradeTest, FiguresMatchAnEnumerationOfEverySequence) {
  const Case cases[] = {
      {"S###\n", 2, 1, 0, 2},
      // The spur on the left must be taken lying first: greedy heads right.
      {"#...\n#...\n####\nS###\n", 8, 1, 1, 10},
      // Greedy loses two rolls, yet each of its first rolls lies on some shortest solution.
      {"#S##\n###.\n##..\n#...\n", 9, 5, 0, 11},
      {"###\nS##\n###\n", 6, 4, 0, 6},
      {"S###\n.##.\n.##.\n", 5, 1, 1, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.board);
    const LevelGrade g = GradeLevel(LevelFromAscii(c.board));
    ASSERT_EQ(g.solution.status, Solution::Status::Optimal);
    EXPECT_EQ(g.solution.rolls, c.rolls);
    EXPECT_EQ(g.shortestSolutions, c.shortest);
    EXPECT_EQ(g.againstGreed, c.againstGreed);
    EXPECT_EQ(g.greedyRolls, c.greedyRolls);
    EXPECT_EQ(g.GreedyExtra(), c.greedyRolls - c.rolls);
  }
}

// The naive player heads for the top-left pair standing or lying along the column, and
// never lying along the middle row, the only way in: it rocks there until it gives up.
TEST(GradeTest, NaivePlayerFailsWhereTheBlocksLieMatters) {
  const Level trap = LevelFromAscii("##.###\nS#####\n...###\n");
  const LevelGrade g = GradeLevel(trap);
  EXPECT_EQ(g.naiveFinish, 0.0);
  EXPECT_GT(g.randomFinish, 0.5);
  const LevelGrade easy = GradeLevel(LevelFromAscii("###\nS##\n###\n"));
  EXPECT_EQ(easy.naiveFinish, 1.0);
  EXPECT_EQ(easy.randomFinish, 1.0);
  // Fixed seeds: the same figures every run.
  EXPECT_EQ(GradeLevel(trap).randomFinish, g.randomFinish);
}

TEST(GradeTest, RandomPlayerRunsOutOfRolls) {
  const StateGraph g = StateGraph::Build(LevelFromAscii("S######\n"), {0, 0});
  EXPECT_TRUE(RandomFinishes(g, 1, 500));
  EXPECT_FALSE(RandomFinishes(g, 1, 3));  // four rolls at the least
}

TEST(GradeTest, TooManyStatesLeaveTheCountsUnknown) {
  const StateGraph g = StateGraph::Build(LevelFromAscii("#####\n#####\n#####\nS####\n"), {0, 0});
  const Solution s = Solve(g);
  ASSERT_EQ(s.status, Solution::Status::Optimal);
  EXPECT_TRUE(MapShortestSolutions(g, s.rolls, 1'000'000).known);
  EXPECT_FALSE(MapShortestSolutions(g, s.rolls, 10).known);
  GradeOptions o;
  o.maxOptimalStates = 10;
  const LevelGrade grade = GradeLevel(LevelFromAscii("#####\n#####\n#####\nS####\n"), o);
  EXPECT_FALSE(grade.Known());
  EXPECT_FALSE(grade.Filler());  // unknown is not filler
}

TEST(GradeTest, PoolFiguresCheckTheTargets) {
  GradeOptions o;
  o.randomTrials = o.naiveTrials = 20;
  std::vector<GradedLevel> v = {
      {"level_easy_12", GradeLevel(LevelFromAscii("S###\n"), o)},
      {"level_hard_1", GradeLevel(LevelFromAscii("#...\n#...\n####\nS###\n"), o)},
  };
  const std::string text = FormatGrades(v, o);
  EXPECT_NE(text.find("level_easy_12"), std::string::npos);
  EXPECT_NE(text.find("pool 1 (without the first levels): 1 levels"), std::string::npos) << text;
  EXPECT_NE(text.find("1 levels miss"), std::string::npos) << text;  // 2 rolls, no point
  EXPECT_NE(text.find("pool 2 (without the first levels): 1 levels"), std::string::npos) << text;
  EXPECT_NE(text.find("20 trials"), std::string::npos);
}

TEST(SheetTest, EveryBoardGetsAFrameInCatalogueOrder) {
  const std::vector<std::string> order =
      CatalogueOrder({"level_bonus_45", "level_hard_1", "level_easy_12", "level_easy_2", "other", "level_bonus_46"});
  EXPECT_EQ(order, (std::vector<std::string>{"level_easy_2", "level_easy_12", "level_hard_1", "level_bonus_46",
                                             "level_bonus_45", "other"}));
  const Image one = RenderSheet({{"level_easy_1", LevelFromAscii("S##\n")}});
  const Image three = RenderSheet({{"a", LevelFromAscii("S##\n")}, {"b", LevelFromAscii("S##\n")},
                                   {"c", LevelFromAscii("S##\n")}}, 2);
  EXPECT_EQ(three.width, 2 * one.width - 2);  // frames share the gap between them
  EXPECT_EQ(three.height, 2 * one.height - 2);
  EXPECT_EQ(one.rgb.size(), static_cast<size_t>(one.width) * one.height * 3);
}

}  // namespace
}  // namespace Levelkit
