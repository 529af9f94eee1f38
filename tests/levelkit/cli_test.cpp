#include "tools/levelkit/cli.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/levelkit/level_io.h"
#include "tools/levelkit/tiled_json.h"

namespace Levelkit {
namespace {

namespace fs = std::filesystem;

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ctest runs every test as its own process at once: each needs a folder of its own.
    dir_ = fs::temp_directory_path() / ("levelkit_cli_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                        "_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    std::ofstream(p) << text;
    return p.string();
  }
  int Run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    return RunCli(args, out_, err_);
  }
  fs::path dir_;
  std::ostringstream out_, err_;
};

TEST_F(CliTest, ValidateReportsEachBrokenFileAndFails) {
  const std::string good = Write("good.json", ToTiledJson(LevelFromAscii("S##\n")));
  const std::string bad = Write("bad.json", ToTiledJson(LevelFromAscii("S#\n")));
  EXPECT_EQ(Run({"validate", good}), 0);
  EXPECT_EQ(Run({"validate", good, bad}), 1);
  EXPECT_NE(out_.str().find(bad + ": no roll possible"), std::string::npos) << out_.str();
  EXPECT_EQ(out_.str().find(good + ":"), std::string::npos);
  EXPECT_NE(out_.str().find("validated 2 levels: 1 ok, 1 failed"), std::string::npos);
}

TEST_F(CliTest, SolvePrintsMinimumAndMoves) {
  const std::string f = Write("corridor.json", ToTiledJson(LevelFromAscii("S######\n")));
  EXPECT_EQ(Run({"solve", f}), 0);
  EXPECT_NE(out_.str().find(": 4 rolls (optimal) RRRR"), std::string::npos) << out_.str();
}

TEST_F(CliTest, SolveAfterRollsAnswersFromWhereTheyLeaveTheBlock) {
  const std::string f = Write("corridor.json", ToTiledJson(LevelFromAscii("S######\n")));
  EXPECT_EQ(Run({"solve", f, "--after", "RR"}), 0);
  EXPECT_NE(out_.str().find("after 2 rolls: 2 rolls (optimal) RR"), std::string::npos) << out_.str();
  // Back one: three to go from there.
  EXPECT_EQ(Run({"solve", f, "--after", "RRL"}), 0);
  EXPECT_NE(out_.str().find("after 3 rolls: 3 rolls (optimal)"), std::string::npos) << out_.str();
  EXPECT_EQ(Run({"solve", f, "--after", "U"}), 2);
  EXPECT_NE(err_.str().find("roll 1 (U) is refused"), std::string::npos) << err_.str();
}

// A board the budget cannot prove gets its best sequence and a bound, and the batch
// goes on to the next file; the exit code still says not everything was proven.
TEST_F(CliTest, SolveBatchGoesOnPastABoardItCannotProve) {
  const std::string hard = Write("hard.json", ToTiledJson(LevelFromAscii("#######\n#######\n###.###\n#######\nS######\n")));
  const std::string easy = Write("easy.json", ToTiledJson(LevelFromAscii("S######\n")));
  EXPECT_EQ(Run({"solve", hard, easy, "--budget", "3"}), 1);
  EXPECT_NE(out_.str().find(hard + ": NOT PROVEN: best "), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find(easy + ": 4 rolls (optimal) RRRR"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("solved 2: 1 optimal, 1 not proven, 0 invalid"), std::string::npos) << out_.str();
}

TEST_F(CliTest, PlayShowsPaintAndBlock) {
  const std::string f = Write("square.json", ToTiledJson(LevelFromAscii("###\n###\nS##\n")));
  EXPECT_EQ(Run({"play", f, "--moves", "UL", "--final"}), 1);
  // U tips the block onto the two cells above the start; L is refused at the edge.
  EXPECT_EQ(out_.str(), "B##\nB##\n*##\npainted 3/9, not complete; 1 refused\n");
  EXPECT_EQ(Run({"play", f, "--moves", "URRDL"}), 0);
  EXPECT_NE(out_.str().find("move 1 U\n"), std::string::npos);
  EXPECT_NE(out_.str().find("painted 9/9, complete"), std::string::npos);
}

TEST_F(CliTest, BadUsage) {
  EXPECT_EQ(Run({}), 2);
  EXPECT_EQ(Run({"frobnicate"}), 2);
  EXPECT_EQ(Run({"validate"}), 2);
  EXPECT_EQ(Run({"solve", "x.json", "--budget", "lots"}), 2);
  EXPECT_EQ(Run({"solve", "x.json", "--seconds", "-1"}), 2);
  EXPECT_EQ(Run({"play", "x.json"}), 2);
  // A wrong roll letter is a usage error before any file is read.
  EXPECT_EQ(Run({"play", "x.json", "--moves", "UQ"}), 2);
  EXPECT_EQ(Run({"solve", "x.json", "--after", "Q"}), 2);
  EXPECT_TRUE(out_.str().empty()) << out_.str();
}

TEST_F(CliTest, ParTableIsWrittenAndCatchesADriftedLevel) {
  const fs::path levels = dir_ / "Levels";
  fs::create_directories(levels);
  std::ofstream(levels / "level_easy_1.json") << ToTiledJson(LevelFromAscii("S######\n"));
  std::ofstream(levels / "level_easy_2.json") << ToTiledJson(LevelFromAscii("S##\n"));
  const std::string table = (levels / "par.txt").string();
  ASSERT_EQ(Run({"par", levels.string(), "--out", table}), 0) << out_.str();
  EXPECT_NE(ReadFileText(table).find("level_easy_1 4\nlevel_easy_2 1\n"), std::string::npos) << ReadFileText(table);
  EXPECT_EQ(Run({"par", levels.string(), "--check", table}), 0) << out_.str();

  // A level changed after the table was made: the check names it and the fix.
  std::ofstream(levels / "level_easy_2.json") << ToTiledJson(LevelFromAscii("S#####\n"));
  std::ofstream(levels / "level_easy_3.json") << ToTiledJson(LevelFromAscii("S##\n"));
  EXPECT_EQ(Run({"par", levels.string(), "--check", table}), 1);
  EXPECT_NE(out_.str().find("level_easy_2 has par 1, the solver proves 3"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("no par for level_easy_3"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("regenerate it with:  levelkit par " + levels.string() + " --out " + table),
            std::string::npos)
      << out_.str();
  // Only proved minimums of level files named as levels go into a table.
  std::ofstream(levels / "notes.json") << ToTiledJson(LevelFromAscii("S##\n"));
  EXPECT_EQ(Run({"par", levels.string(), "--out", table}), 1);
  EXPECT_NE(out_.str().find("notes.json: not a level name"), std::string::npos) << out_.str();
  EXPECT_EQ(Run({"par", levels.string()}), 2);
}

}  // namespace
}  // namespace Levelkit
