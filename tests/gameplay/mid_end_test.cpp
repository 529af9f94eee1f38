/*
 * Checks the history that MidEnd keeps around the board model: rolling, undoing, redoing and
 * restarting, and the events that announce them. The fixture subscribes before it starts a level,
 * so the first recorded change is the start itself. Tests then drive MidEnd and compare both its
 * current state and the recorded changes, which should form an unbroken chain. A call that changes
 * nothing returns false and adds no record.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/mid_end.h"

namespace {

using namespace Gameplay;
using Kind = MidEnd::ChangeKind;

// A column of five, the start in the middle: Up, Down, Down paints it all.
Model::Board Column() {
  Model::Board b(1, 5);
  for (int z = 0; z < 5; ++z) b.SetFloor({0, z});
  b.SetStart({0, 2});
  return b;
}

// Holds copies of both states, so a change can still be compared after later rolls have moved on.
struct Seen {
  Kind kind;
  Model::State before;
  Model::State after;
  std::optional<Direction> dir;
};

class MidEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GoogleTest builds a new fixture for each test, so the list and both counters begin empty.
    mid.OnChange.Add([this](const MidEnd::Change& c) { seen.push_back({c.kind, c.before, c.after, c.direction}); });
    mid.OnRefused.Add([this](Direction) { ++refused; });
    mid.OnLevelComplete.Add([this] { ++completed; });
    mid.Start("column", Column(), Model::StartState(Column(), 2));
    start = mid.Current();
  }
  MidEnd mid;
  std::vector<Seen> seen;
  Model::State start;
  int refused = 0;
  int completed = 0;
};

TEST_F(MidEndTest, UndoAndRedoWalkTheHistoryExactlyAndANewRollDropsTheRedos) {
  EXPECT_FALSE(mid.Undo()) << "nothing before the first state";
  EXPECT_FALSE(mid.CanUndo());
  ASSERT_TRUE(mid.Roll(Direction::Up));
  const Model::State up = mid.Current();
  ASSERT_TRUE(mid.Roll(Direction::Down));
  EXPECT_EQ(mid.Rolls(), 2);

  ASSERT_TRUE(mid.Undo());
  EXPECT_EQ(mid.Current(), up);
  EXPECT_EQ(mid.Rolls(), 1);
  ASSERT_TRUE(mid.Undo());
  EXPECT_EQ(mid.Current(), start) << "pose and paint exactly as they were";
  EXPECT_TRUE(mid.IsAtFirst());
  EXPECT_FALSE(mid.Undo());

  ASSERT_TRUE(mid.Redo());
  EXPECT_EQ(mid.Current(), up);
  EXPECT_TRUE(mid.CanRedo());
  // The undone Down was still waiting as a redo; rolling Down again reaches the same position but
  // clears it.
  ASSERT_TRUE(mid.Roll(Direction::Down));  // the same roll, made anew: the redo is gone
  EXPECT_FALSE(mid.CanRedo());
  EXPECT_FALSE(mid.Redo());

  // Each change says what it was, from where to where, and which roll.
  const std::vector<Kind> kinds{Kind::Start, Kind::Roll, Kind::Roll, Kind::Undo, Kind::Undo, Kind::Redo, Kind::Roll};
  ASSERT_EQ(seen.size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_EQ(seen[i].kind, kinds[i]) << i;
    if (i > 0) {
      // The states must join up across undo and redo too, so a listener following the changes
      // never sees a jump.
      EXPECT_EQ(seen[i].before, seen[i - 1].after) << i;
    }
  }
  EXPECT_EQ(seen[3].dir, Direction::Down) << "an undo names the roll it takes back";
  EXPECT_EQ(seen[4].after, start);
}

TEST_F(MidEndTest, ARefusedRollChangesNothingAndACompleteLevelTakesNoMoreChanges) {
  EXPECT_FALSE(mid.Roll(Direction::Left));
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(seen.size(), 1u);  // only the start

  for (Direction d : {Direction::Up, Direction::Down, Direction::Down}) ASSERT_TRUE(mid.Roll(d));
  EXPECT_TRUE(mid.IsComplete());
  EXPECT_EQ(completed, 1);
  const std::size_t changes = seen.size();
  EXPECT_FALSE(mid.Undo());
  // The block now lies over cells 0 and 1, so Up would stand it on cell 2, which is floor. That is
  // why the refused count stays at 1: OnRefused is for rolls the board forbids, not for a finished
  // level.
  EXPECT_FALSE(mid.Roll(Direction::Up));
  EXPECT_EQ(seen.size(), changes);
  EXPECT_EQ(refused, 1) << "the roll is allowed by the rules; it just changes nothing";
}

TEST_F(MidEndTest, RestartGoesBackToTheStartInTheSameColourAsANewHistory) {
  EXPECT_FALSE(mid.Restart()) << "already at the start";
  ASSERT_TRUE(mid.Roll(Direction::Up));
  ASSERT_TRUE(mid.Restart());
  EXPECT_EQ(mid.Current(), start);
  EXPECT_FALSE(mid.CanUndo());
  EXPECT_FALSE(mid.CanRedo());
  EXPECT_EQ(seen.back().kind, Kind::Restart);
  // The restart's record still carries the abandoned state, with its one roll, as its before.
  EXPECT_EQ(seen.back().before.rolls, 1);

  // A level resumed mid-way starts its history there.
  Model::State resumed = *Model::Step(Column(), start, Direction::Up);
  mid.Start("column", Column(), resumed);
  EXPECT_FALSE(mid.CanUndo());
  EXPECT_EQ(mid.Rolls(), 1);
  // The history holds only the resumed state, yet Restart succeeds: it returns to the board's own
  // start, not to the first state in the history.
  ASSERT_TRUE(mid.Restart());
  EXPECT_EQ(mid.Current(), start);
}

}  // namespace
