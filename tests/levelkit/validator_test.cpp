/*
 * Feeds level files as text to CheckLevelText and checks both the verdict and the wording of the
 * reason. Most files are drawn in ASCII and turned into JSON by FileOf; faults that a drawing
 * cannot express are written as raw JSON or made by editing the Level before it is converted.
 */
#include "tools/levelkit/validator.h"

#include <gtest/gtest.h>

#include "tools/levelkit/tiled_json.h"

namespace Levelkit {
namespace {

std::string FileOf(const char* board) { return ToTiledJson(LevelFromAscii(board)); }

TEST(ValidatorTest, ShippableBoardPasses) {
  const Verdict v = CheckLevelText(FileOf("###\n###\nS##\n"));
  EXPECT_TRUE(v.ok) << v.reason;
}

TEST(ValidatorTest, EachFailureSaysWhy) {
  Level offBoard = LevelFromAscii("S##\n");
  // The board is three cells wide, so x runs from 0 to 2 and 5 lies outside it.
  offBoard.markers[0].cell = {5, 0};
  struct Case { std::string name; std::string text; std::string reason; };
  const Case cases[] = {
      {"not JSON", "{ this is not json", "does not load"},
      {"no board layer", R"({"width":1,"height":1,"tilewidth":64,"tileheight":64,"layers":[{"name":"main","objects":[]}]})",
       "no \"board\" layer"},
      {"unknown object type", R"({"width":1,"height":1,"tilewidth":64,"tileheight":64,"layers":[{"name":"board","data":[1]},
        {"name":"main","objects":[{"x":0,"y":64,"width":64,"height":64,"properties":[{"name":"type","value":"Start_point"}]}]}]})",
       "does not load"},
      {"no start", FileOf("###\n"), "no start_point"},
      {"two starts", FileOf("S#S\n"), "2 start_points at (0,0) (2,0)"},
      {"start off the board", ToTiledJson(offBoard), "start_point off the board at (5,0)"},
      {"no roll from the start", FileOf("S#\n"), "no roll possible from the start at (0,0)"},
      {"no two cells in a row from the start", FileOf("###\n#S#\n###\n"), "no roll possible from the start at (1,1)"},
      {"uncoverable cell", FileOf("S##\n..#\n"), "1 floor cell the block can never cover: (2,1)"},
  };
  for (const Case& c : cases) {
    const Verdict v = CheckLevelText(c.text);
    EXPECT_FALSE(v.ok) << c.name;
    // Looks for a fragment only, so the validator may add detail around it without breaking the
    // table.
    EXPECT_NE(v.reason.find(c.reason), std::string::npos) << c.name << ": " << v.reason;
  }
}

TEST(ValidatorTest, StartOnAnEmptyCell) {
  Level l = LevelFromAscii("S##\n###\n");
  // An S in the drawing also lays floor, so the cell under the start has to be removed afterwards.
  l.SetFloor(l.Starts().front(), false);
  const Verdict v = CheckLevelText(ToTiledJson(l));
  EXPECT_EQ(v.reason, "start_point on an empty cell at (0,0)");
}

}  // namespace
}  // namespace Levelkit
