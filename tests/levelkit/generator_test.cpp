/*
 * Generates whole level sets from a seed and checks that one seed gives identical text whatever
 * the thread count, that difficulty figures stay inside the limits for each kind of level, and
 * that boards pass the validator without repeating. SetOf builds the options, GenerateLevelSet
 * does the work, and ToTiledJson yields the text that is compared. Two further tests cover helpers
 * the others lean on: BoardKey, which decides when two boards count as the same, and the Tiled
 * JSON text read back through the loader.
 */
#include "tools/levelkit/generator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tools/levelkit/grade.h"
#include "tools/levelkit/level_io.h"
#include "tools/levelkit/tiled_json.h"
#include "tools/levelkit/validator.h"

namespace Levelkit {
namespace {

constexpr uint64_t kShippedSeed = 2024;  // tools/levelkit/README.md

// A set of `easy` and `hard` levels, no bonus ones, graded on four threads.
GenerateOptions SetOf(uint64_t seed, int easy, int hard) {
  GenerateOptions opt;
  opt.seed = seed;
  opt.easy = easy;
  opt.hard = hard;
  opt.bonus = 0;
  opt.threads = 4;
  return opt;
}

std::vector<std::string> Files(const std::vector<GeneratedLevel>& set) {
  std::vector<std::string> out;
  for (const auto& g : set) out.push_back(ToTiledJson(g.level));
  return out;
}

TEST(LevelSetGeneration, FirstLevelsMatchTheShippedFiles) {
  GenerateOptions opt = SetOf(kShippedSeed, 30, 0);
  const auto set = GenerateLevelSet(opt);
  ASSERT_EQ(set.size(), 30u);
  for (const auto& g : set) {
    // The comparison is on text, so a change in how ToTiledJson lays out or formats the file fails
    // here even when the board is the same.
    EXPECT_EQ(ToTiledJson(g.level), ReadFileText(std::string(TESSARY_ASSETS_DIR) + "/Levels/" + g.name + ".json"))
        << g.name;
  }
}

TEST(LevelSetGeneration, SameSeedSameBytesOtherSeedOtherLevels) {
  GenerateOptions opt = SetOf(7, 16, 1);
  const auto first = GenerateLevelSet(opt);
  const auto a = Files(first);
  opt.threads = 2;  // grading on another number of threads changes nothing
  // Compared inside EXPECT_TRUE, so a mismatch prints only the failed condition and not the text
  // of whole level files.
  EXPECT_TRUE(a == Files(GenerateLevelSet(opt)));
  opt.threads = 4;
  opt.seed = 8;
  const auto other = GenerateLevelSet(opt);
  EXPECT_FALSE(a == Files(other));
  // The drawn first boards are the same whatever the seed.
  for (size_t i = 0; i < 11; ++i) EXPECT_EQ(BoardKey(first[i].level), BoardKey(other[i].level)) << first[i].name;
}

TEST(LevelSetGeneration, FirstLevelsRampUpAndLaterOnesMeetTheirPool) {
  GenerateOptions opt = SetOf(11, 16, 1);
  const auto set = GenerateLevelSet(opt);
  int last = 0, run = 0;
  std::string family;
  for (const auto& g : set) {
    SCOPED_TRACE(g.name);
    // ASSERT rather than EXPECT, because the next check indexes markers[0] and an empty list must
    // stop the test first.
    ASSERT_EQ(g.level.markers.size(), 1u);  // the start, nothing else
    EXPECT_EQ(g.level.markers[0].type, Data::ObjectType::Box);
    // Counts neighbours of one family: families x, x, y give runs of 1, 2, 1. The empty initial
    // family makes the first level start at 1.
    run = g.family == family ? run + 1 : 1;
    family = g.family;
    if (g.family == "first") {
      EXPECT_GE(g.solution.rolls, last);  // never shorter than the one before
      last = g.solution.rolls;
      continue;
    }
    EXPECT_LE(run, 3);
    const LevelGrade grade = GradeLevel(g.level);
    EXPECT_EQ(grade.solution.rolls, g.solution.rolls);
    if (g.name.rfind("level_hard_", 0) == 0) {
      EXPECT_GE(grade.solution.rolls, 22);
      EXPECT_LE(grade.solution.rolls, 36);
      EXPECT_LE(grade.naiveFinish, 0.4);
      EXPECT_GE(grade.againstGreed, 2);
    } else {
      EXPECT_GE(grade.solution.rolls, 10);
      EXPECT_LE(grade.solution.rolls, 20);
      // Either figure is enough: with againstGreed at 0 a naive finish of 0.7 still passes, while
      // 0.8 fails.
      EXPECT_TRUE(grade.againstGreed >= 1 || grade.naiveFinish <= 0.7);
    }
  }
  EXPECT_EQ(set[0].solution.rolls, 1);
  EXPECT_GE(set[10].solution.rolls, 9);
}

TEST(LevelSetGeneration, LevelsValidateFitAndDiffer) {
  GenerateOptions opt = SetOf(3, 40, 2);
  std::set<std::string> keys;
  for (const auto& g : GenerateLevelSet(opt)) {
    EXPECT_TRUE(CheckLevelText(ToTiledJson(g.level)).ok) << g.name;
    EXPECT_EQ(g.solution.status, Solution::Status::Optimal) << g.name;
    EXPECT_LE(g.level.width, kMaxWidth);
    EXPECT_LE(g.level.height, kMaxHeight);
    // insert().second is false when the key is already there, so a rotated or mirrored copy counts
    // as a repeat too, also between easy and hard levels.
    EXPECT_TRUE(keys.insert(BoardKey(g.level)).second) << g.name << " repeats a board";
    for (const Marker& m : g.level.markers) EXPECT_TRUE(g.level.HasFloor(m.cell)) << g.name;
  }
}

TEST(BoardKeyTest, SameUnderRotationAndReflectionOnly) {
  const Level l = LevelFromAscii("S##\n#..\n");
  // Here the start is at the far end of the long arm, while in l it is at the corner, so equal
  // keys also require the key to ignore where the start is.
  const Level rotated = LevelFromAscii("##\n.#\n.S\n");
  const Level mirrored = LevelFromAscii("##S\n..#\n");
  // Four cells in a three by two box like l, so neither cell count nor outline size can tell them
  // apart.
  const Level other = LevelFromAscii("S##\n.#.\n");
  EXPECT_EQ(BoardKey(l), BoardKey(rotated));
  EXPECT_EQ(BoardKey(l), BoardKey(mirrored));
  EXPECT_NE(BoardKey(l), BoardKey(other));
}

TEST(TiledJsonTest, LoaderReadsBackBoardAndMarkers) {
  Level l = LevelFromAscii("S#g\n.#E\n.cp\n");
  // A non-zero state gives the value_or(0) comparison below something that fails if the writer or
  // the loader drops it.
  l.markers[1].state = 1;
  const Level back = LevelFromMap(Data::MapData::FromText(ToTiledJson(l)));
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 3);
  EXPECT_EQ(back.floor, l.floor);
  ASSERT_EQ(back.markers.size(), l.markers.size());
  for (size_t i = 0; i < l.markers.size(); ++i) {
    EXPECT_EQ(back.markers[i].type, l.markers[i].type);
    EXPECT_EQ(back.markers[i].cell, l.markers[i].cell);
    EXPECT_EQ(back.markers[i].state.value_or(0), l.markers[i].state.value_or(0));
  }
}

}  // namespace
}  // namespace Levelkit
