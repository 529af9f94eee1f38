/*
 * Checks the board model's rules: which cells a roll paints, which states cannot belong to a
 * board, and how a state survives being written as text. Boards are drawn as rows of characters,
 * and states come from StartState followed by Step, which returns an empty optional when it
 * refuses a roll. Step yields a new state and leaves the old one alone, so earlier and later
 * states can be compared. Misfit reads the other way round: an empty result means the state fits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/level_model.h"

namespace {

using namespace Gameplay;
using namespace Gameplay::Model;

// Rows top first: '#' floor, 'S' the start (floor), '.' none.
Board BoardOf(const std::vector<std::string>& rows) {
  const int h = static_cast<int>(rows.size());
  // The first row sets the width, so there must be at least one row and no later row may be
  // shorter.
  const int w = static_cast<int>(rows[0].size());
  Board b(w, h);
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) {
      const char ch = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      // The top row gets the highest z: with three rows, r = 0 gives z = 2 and the last row gives
      // z = 0.
      const Cell cell{c, h - 1 - r};
      if (ch != '.') b.SetFloor(cell);
      if (ch == 'S') b.SetStart(cell);
    }
  }
  return b;
}

std::vector<int> PaintedCells(const State& s) {
  std::vector<int> out;
  for (int i = 0; i < s.painted.size(); ++i) {
    if (s.painted.Test(i)) out.push_back(i);
  }
  return out;
}

TEST(LevelModel, StepPaintsWhatTheBlockCoversCountsRollsAndRefusesRollsOffTheFloor) {
  // A column of five, the start in the middle (index 2): Up, Down, Down solves it.
  const Board board = BoardOf({"#", "#", "S", "#", "#"});
  const State start = StartState(board, 4);
  EXPECT_EQ(PaintedCells(start), std::vector<int>{2});
  EXPECT_EQ(start.rolls, 0);
  EXPECT_FALSE(Step(board, start, Direction::Left)) << "no floor beside the column";

  // The block stands on cell 2, so Up lays it over 3 and 4; a second Up would need a cell 5.
  const auto up = Step(board, start, Direction::Up);
  ASSERT_TRUE(up);
  EXPECT_EQ(PaintedCells(*up), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(up->rolls, 1);
  EXPECT_EQ(up->color, 4);
  EXPECT_FALSE(Step(board, *up, Direction::Up)) << "the cell past the top is off the board";

  // Back onto painted floor: nothing new, but it is a roll.
  const auto back = Step(board, *up, Direction::Down);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pose, start.pose);
  EXPECT_EQ(back->painted, up->painted);
  EXPECT_EQ(back->rolls, 2);
  EXPECT_FALSE(IsComplete(board, *back));

  // From standing on 2, Down lays the block over 1 and 0, the two cells still unpainted.
  const auto done = Step(board, *back, Direction::Down);
  ASSERT_TRUE(done);
  EXPECT_TRUE(IsComplete(board, *done));
}

TEST(LevelModel, MisfitNamesEveryWayAStateCannotBelongToABoard) {
  const Board board = BoardOf({"##.", "S##"});  // cells 0..2 bottom row, 3..5 top row
  const State start = StartState(board, 0);
  EXPECT_EQ(Misfit(board, start), std::nullopt);

  struct Case {
    const char* what;
    void (*change)(State&);
  };
  const Case cases[] = {
      {"another board size", [](State& s) { s.painted = CellSet(9); }},
      {"block off the floor", [](State& s) { s.pose.ref = {2, 1}; }},
      {"block off the board", [](State& s) { s.pose.ref = {-1, 0}; }},
      {"block on unpainted floor", [](State& s) { s.pose.ref = {1, 0}; }},
      {"paint on a hole", [](State& s) { s.painted.Set(5); }},
      {"standing with a lying axis", [](State& s) { s.pose.isUp = true; }},
      {"colour out of the catalogue", [](State& s) { s.color = 8; }},
      {"negative rolls", [](State& s) { s.rolls = -1; }},
  };
  for (const Case& c : cases) {
    // A fresh copy of the fitting state for each case, so that one misfit cannot hide another.
    State s = start;
    c.change(s);
    EXPECT_NE(Misfit(board, s), std::nullopt) << c.what;
  }
}

TEST(LevelModel, EncodeAndDecodeKeepTheStateExactlyAndRefuseDamagedText) {
  const Board board = BoardOf({"#####", "#####", "S####"});
  // Right lays the block over (1,0) and (2,0), then Up rolls it sideways onto (1,1) and (2,1):
  // five painted cells after two rolls.
  State s = *Step(board, StartState(board, 6), Direction::Right);
  s = *Step(board, s, Direction::Up);
  const std::string text = Encode("level_easy_9", board, s);
  const auto back = Decode(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->level, "level_easy_9");
  EXPECT_EQ(back->width, 5);
  EXPECT_EQ(back->height, 3);
  EXPECT_EQ(back->state, s);

  // The last entry's area, 99999 x 99999, is 9,999,800,001 cells, more than a 32-bit int can hold.
  for (const std::string& bad : {
           std::string(""), std::string("[1]"), text.substr(0, text.size() / 2),
           std::string(R"({"level":"a","width":1,"height":1,"block":[0,0,0,0,1],"painted":"1","color":0})"),
           std::string(R"({"level":"a","width":1,"height":1,"block":[0,0,0,0,2],"painted":"1","color":0,"rolls":0})"),
           std::string(R"({"level":"a","width":1,"height":1,"block":[0,0,0,0,1],"painted":"2","color":0,"rolls":0})"),
           std::string(R"({"level":"a","width":2,"height":1,"block":[0,0,0,0,1],"painted":"x","color":0,"rolls":0})"),
           std::string(R"({"level":"a","width":0,"height":1,"block":[0,0,0,0,1],"painted":"","color":0,"rolls":0})"),
           std::string(R"({"level":"a","width":99999,"height":99999,"block":[0,0,0,0,1],"painted":"","color":0,"rolls":0})"),
       }) {
    std::string why;
    EXPECT_FALSE(Decode(bad, &why)) << bad;
    // The empty string may be refused without a reason; the longer texts must each give one.
    EXPECT_FALSE(bad.size() > 2 && why.empty()) << bad;
  }
}

}  // namespace
