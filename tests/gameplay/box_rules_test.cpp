/*
 * Pins down the grid rules of a block two cells long that stands on one cell or lies across two,
 * with no scene or clock. Literal tables fix what Footprint, MoveCells and Roll return around (5,
 * 5). Later tests tie the functions together: the cells MoveCells asks for must be those covered
 * after Roll, and an opposite roll must undo a roll. The rest walk short sequences and check the
 * floor test and direction vectors.
 */
#include "gameplay/box_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "util/errors.h"

namespace Gameplay::BoxRules {
namespace {

using D = Direction;

// The pose's cell follows one half of the block. Standing, the last flag leaves the footprint
// alone but decides the next roll: true puts that half at the bottom, so Up lays it on the near
// cell (5, 6); false puts it on top, so it lands on (5, 7).
Pose Standing(int x, int z, bool left = true) { return {{x, z}, false, false, left}; }
// The cell is one end of the lying block: with left true the other end is at z + 1, with false at
// z - 1. AlongX works the same way on x.
Pose AlongZ(int x, int z, bool left) { return {{x, z}, true, true, left}; }
Pose AlongX(int x, int z, bool left) { return {{x, z}, true, false, left}; }

std::vector<Cell> Cells(const CellList& l) { return {l.begin(), l.end()}; }

// Every distinct state the block can be in around (5, 5).
std::vector<Pose> AllStates() {
  return {Standing(5, 5, true), Standing(5, 5, false), AlongZ(5, 5, true),
          AlongZ(5, 5, false),  AlongX(5, 5, true),    AlongX(5, 5, false)};
}

TEST(BoxRulesTest, FootprintOfEachState) {
  struct Case { Pose pose; std::vector<Cell> cells; };
  const Case cases[] = {
      {Standing(5, 5, true), {{5, 5}}},
      {Standing(5, 5, false), {{5, 5}}},
      {AlongZ(5, 5, true), {{5, 5}, {5, 6}}},
      {AlongZ(5, 5, false), {{5, 4}, {5, 5}}},
      {AlongX(5, 5, true), {{5, 5}, {6, 5}}},
      {AlongX(5, 5, false), {{4, 5}, {5, 5}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Cells(Footprint(c.pose)), c.cells);
}

// The move test table row by row, with the cells in the order the tiles are collected.
TEST(BoxRulesTest, MoveCellsFollowTheTableOrder) {
  struct Case { Pose pose; D dir; std::vector<Cell> cells; };
  // A standing block lists the nearer cell first, so Down gives z 4 and then 3. Sideways rolls of
  // a lying block list the lower coordinate first in either direction.
  const Case cases[] = {
      {Standing(5, 5), D::Up, {{5, 6}, {5, 7}}},
      {Standing(5, 5), D::Down, {{5, 4}, {5, 3}}},
      {Standing(5, 5), D::Left, {{4, 5}, {3, 5}}},
      {Standing(5, 5), D::Right, {{6, 5}, {7, 5}}},
      {AlongZ(5, 5, true), D::Up, {{5, 7}}},
      {AlongZ(5, 5, false), D::Up, {{5, 6}}},
      {AlongZ(5, 5, true), D::Down, {{5, 4}}},
      {AlongZ(5, 5, false), D::Down, {{5, 3}}},
      {AlongZ(5, 5, true), D::Left, {{4, 5}, {4, 6}}},
      {AlongZ(5, 5, false), D::Left, {{4, 4}, {4, 5}}},
      {AlongZ(5, 5, true), D::Right, {{6, 5}, {6, 6}}},
      {AlongZ(5, 5, false), D::Right, {{6, 4}, {6, 5}}},
      {AlongX(5, 5, true), D::Up, {{5, 6}, {6, 6}}},
      {AlongX(5, 5, false), D::Up, {{4, 6}, {5, 6}}},
      {AlongX(5, 5, true), D::Down, {{5, 4}, {6, 4}}},
      {AlongX(5, 5, false), D::Down, {{4, 4}, {5, 4}}},
      {AlongX(5, 5, true), D::Left, {{4, 5}}},
      {AlongX(5, 5, false), D::Left, {{3, 5}}},
      {AlongX(5, 5, true), D::Right, {{7, 5}}},
      {AlongX(5, 5, false), D::Right, {{6, 5}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Cells(MoveCells(c.pose, c.dir)), c.cells) << "dir " << static_cast<int>(c.dir);
}

TEST(BoxRulesTest, RollTableRowByRow) {
  struct Case { Pose before; D dir; Pose after; };
  // AlongZ(5, 5, true) covers z 5 and 6, so Up stands it on z 7 with the followed half on top,
  // hence left false. Sideways rolls keep the flag and shift the cell by one; the four sideways
  // cases not listed are covered by the loops over AllStates.
  const Case cases[] = {
      {Standing(5, 5, true), D::Up, AlongZ(5, 6, true)},
      {Standing(5, 5, false), D::Up, AlongZ(5, 7, false)},
      {Standing(5, 5, true), D::Down, AlongZ(5, 4, false)},
      {Standing(5, 5, false), D::Down, AlongZ(5, 3, true)},
      {Standing(5, 5, true), D::Left, AlongX(4, 5, false)},
      {Standing(5, 5, false), D::Left, AlongX(3, 5, true)},
      {Standing(5, 5, true), D::Right, AlongX(6, 5, true)},
      {Standing(5, 5, false), D::Right, AlongX(7, 5, false)},
      {AlongZ(5, 5, true), D::Up, Standing(5, 7, false)},
      {AlongZ(5, 5, false), D::Up, Standing(5, 6, true)},
      {AlongZ(5, 5, true), D::Down, Standing(5, 4, true)},
      {AlongZ(5, 5, false), D::Down, Standing(5, 3, false)},
      {AlongZ(5, 5, true), D::Left, AlongZ(4, 5, true)},
      {AlongZ(5, 5, false), D::Right, AlongZ(6, 5, false)},
      {AlongX(5, 5, true), D::Up, AlongX(5, 6, true)},
      {AlongX(5, 5, false), D::Down, AlongX(5, 4, false)},
      {AlongX(5, 5, true), D::Left, Standing(4, 5, true)},
      {AlongX(5, 5, false), D::Left, Standing(3, 5, false)},
      {AlongX(5, 5, true), D::Right, Standing(7, 5, false)},
      {AlongX(5, 5, false), D::Right, Standing(6, 5, true)},
  };
  for (const Case& c : cases) EXPECT_EQ(Roll(c.before, c.dir), c.after);
}

// The move test checks exactly where the roll lands: one table cannot drift from the other.
TEST(BoxRulesTest, MoveCellsAreTheFootprintAfterTheRoll) {
  for (const Pose& p : AllStates())
    for (D d : AllDirections) {
      // Sets drop the order on purpose: Down from standing collects (5, 4), (5, 3), while the
      // footprint after the roll lists (5, 3), (5, 4).
      std::set<std::pair<int, int>> tested, landed;
      for (Cell c : MoveCells(p, d)) tested.insert({c.x, c.z});
      for (Cell c : Footprint(Roll(p, d))) landed.insert({c.x, c.z});
      EXPECT_EQ(tested, landed);
    }
}

// Compares whole poses, so the left flag must come back too: Standing(5, 5, true) goes Down to
// AlongZ(5, 4, false), and Up restores it.
TEST(BoxRulesTest, RollThenOppositeReturnsFromEveryState) {
  for (const Pose& p : AllStates())
    for (D d : AllDirections) EXPECT_EQ(Roll(Roll(p, d), Opposite(d)), p);
}

// Poses covering the same cells behave the same whatever their flags say, which lets
// the solver treat them as one state.
TEST(BoxRulesTest, SameFootprintGivesSameFootprintAfterAnyRoll) {
  const std::pair<Pose, Pose> twins[] = {
      {Standing(5, 5, true), Standing(5, 5, false)},
      {AlongZ(5, 5, true), AlongZ(5, 6, false)},
      {AlongX(5, 5, true), AlongX(6, 5, false)},
  };
  for (const auto& [a, b] : twins) {
    // The twins must start on equal cells, or the comparison after the roll would prove nothing.
    ASSERT_EQ(Footprint(a), Footprint(b));
    for (D d : AllDirections) EXPECT_EQ(Footprint(Roll(a, d)), Footprint(Roll(b, d)));
  }
}

TEST(BoxRulesTest, UpUpUpSequence) {
  Pose p = Standing(5, 5);
  // The extra parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(Cells(MoveCells(p, D::Up)), (std::vector<Cell>{{5, 6}, {5, 7}}));
  p = Roll(p, D::Up);
  EXPECT_EQ(p, AlongZ(5, 6, true));
  EXPECT_EQ(Cells(Footprint(p)), (std::vector<Cell>{{5, 6}, {5, 7}}));

  EXPECT_EQ(Cells(MoveCells(p, D::Up)), (std::vector<Cell>{{5, 8}}));
  p = Roll(p, D::Up);
  EXPECT_EQ(p, Standing(5, 8, false));

  p = Roll(p, D::Up);
  EXPECT_EQ(p, AlongZ(5, 10, false));
  EXPECT_EQ(Cells(Footprint(p)), (std::vector<Cell>{{5, 9}, {5, 10}}));
}

TEST(BoxRulesTest, DownFromStandingLiesBelow) {
  const Pose p = Roll(Standing(5, 5), D::Down);
  EXPECT_EQ(p, AlongZ(5, 4, false));
  EXPECT_EQ(Cells(Footprint(p)), (std::vector<Cell>{{5, 3}, {5, 4}}));
}

TEST(BoxRulesTest, LyingAlongXRollsUpSideways) {
  const Pose p = AlongX(3, 4, true);
  ASSERT_EQ(Cells(Footprint(p)), (std::vector<Cell>{{3, 4}, {4, 4}}));
  EXPECT_EQ(Cells(MoveCells(p, D::Up)), (std::vector<Cell>{{3, 5}, {4, 5}}));
  EXPECT_EQ(Roll(p, D::Up), AlongX(3, 5, true));
}

// Traced from (5, 5): Right gives AlongX(6, 5, true), Up AlongX(6, 6, true), Left Standing(5, 6,
// true), and Down AlongZ(5, 5, false), which covers z 4 and 5. Four rolls around a square
// therefore leave the block lying.
TEST(BoxRulesTest, RightUpLeftDownDoesNotCloseTheLoop) {
  Pose p = Standing(5, 5);
  for (D d : {D::Right, D::Up, D::Left, D::Down}) p = Roll(p, d);
  EXPECT_TRUE(p.isLandscape);
  EXPECT_TRUE(p.isUp);
  EXPECT_EQ(Cells(Footprint(p)), (std::vector<Cell>{{5, 4}, {5, 5}}));
}

TEST(BoxRulesTest, CanRollNeedsEveryCell) {
  const std::set<std::pair<int, int>> floor = {{5, 5}, {5, 6}, {6, 5}};
  auto has = [&](Cell c) { return floor.count({c.x, c.z}) > 0; };
  EXPECT_FALSE(CanRoll(Standing(5, 5), D::Up, has));     // (5,6) floor, (5,7) not
  EXPECT_FALSE(CanRoll(Standing(5, 5), D::Right, has));  // (6,5) floor, (7,5) not
  const std::set<std::pair<int, int>> corridor = {{5, 5}, {5, 6}, {5, 7}};
  EXPECT_TRUE(CanRoll(Standing(5, 5), D::Up, [&](Cell c) { return corridor.count({c.x, c.z}) > 0; }));
}

TEST(BoxRulesTest, DirectionVectors) {
  for (D d : AllDirections) EXPECT_EQ(DirectionFromVector(VectorFromDirection(d)), d);
  EXPECT_EQ(DirectionFromVector({0, 0, 1}), D::Up);
  EXPECT_EQ(DirectionFromVector({0, 0, -1}), D::Down);
  EXPECT_EQ(DirectionFromVector({-1, 0, 0}), D::Left);
  EXPECT_EQ(DirectionFromVector({1, 0, 0}), D::Right);
  // Matching is exact, with no rounding or normalising: a diagonal, a zero vector, a length of
  // 0.999 and a length of 2 all throw.
  for (glm::vec3 v : {glm::vec3(0, 1, 0), glm::vec3(0, 0, 0), glm::vec3(1, 0, 1),
                      glm::vec3(0, 0, 0.999f), glm::vec3(0, 0, 2)})
    EXPECT_THROW(DirectionFromVector(v), Utils::InvalidOperationError);
}

}  // namespace
}  // namespace Gameplay::BoxRules
