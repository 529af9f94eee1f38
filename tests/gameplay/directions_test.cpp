#include "gameplay/directions.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "util/errors.h"

namespace Gameplay {
namespace {

// The table's columns must describe the same direction: the grid step, the world
// vector, the swipe, the opposite, the turn, and the rules' own first roll.
TEST(DirectionsTest, EveryRowAgreesWithItself) {
  for (Direction d : BoxRules::AllDirections) {
    const DirectionInfo& row = Directions::Of(d);
    SCOPED_TRACE(row.letter);
    EXPECT_EQ(row.direction, d);
    EXPECT_EQ(row.vector, glm::vec3(row.step.x, 0, row.step.z));
    EXPECT_EQ(ZInput::ClassifySwipe(glm::vec2(row.step.x, row.step.z)), row.swipe);  // screen up is grid +z
    const DirectionInfo& back = Directions::Of(row.opposite);
    EXPECT_EQ(back.opposite, d);
    EXPECT_EQ(back.step, (BoxRules::Cell{-row.step.x, -row.step.z}));
    // The turn carries the block's top over the edge it rolls towards.
    const glm::quat turn = glm::angleAxis(glm::radians(90.0f * row.rollSign), row.rollAxis);
    const glm::vec3 top = turn * glm::vec3(0, 1, 0);
    EXPECT_NEAR(glm::distance(top, row.vector), 0.0f, 1e-6f);
    // A standing block tips over onto the next two cells along the step.
    const BoxRules::Cell a{5 + row.step.x, 5 + row.step.z}, b{5 + 2 * row.step.x, 5 + 2 * row.step.z};
    const BoxRules::CellList after = BoxRules::Footprint(BoxRules::Roll(BoxRules::Pose{{5, 5}}, d));
    EXPECT_TRUE(after == BoxRules::CellList(a, b) || after == BoxRules::CellList(b, a));
  }
}

TEST(DirectionsTest, Lookups) {
  EXPECT_EQ(Directions::FromLetter('u'), Direction::Up);
  EXPECT_EQ(Directions::FromLetter('R'), Direction::Right);
  EXPECT_EQ(Directions::FromLetter('X'), std::nullopt);
  EXPECT_EQ(Directions::FromLetter('\0'), std::nullopt);
  EXPECT_EQ(Directions::FromSwipe(ZInput::SwipeDirection::Left), Direction::Left);
  for (ZInput::SwipeDirection s : {ZInput::SwipeDirection::None, ZInput::SwipeDirection::UpRight,
                                   ZInput::SwipeDirection::DownLeft}) {
    EXPECT_EQ(Directions::FromSwipe(s), std::nullopt);
  }
  EXPECT_EQ(Directions::FromVector({0, 0, -1}), Direction::Down);
  EXPECT_EQ(Directions::FromVector({0, 0, 0}), std::nullopt);
  EXPECT_THROW(Directions::Of(static_cast<Direction>(4)), Utils::InvalidOperationError);
}

}  // namespace
}  // namespace Gameplay
