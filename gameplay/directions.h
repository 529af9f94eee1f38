// The four roll directions in one table: everything the rules, the block, the game
// controller, the tools and the front ends know about a direction, so that no two of
// them can disagree. The grid's +z is the screen's up and the world's +z.
#pragma once

#include <array>
#include <optional>

#include <glm/vec3.hpp>

#include "gameplay/box_rules.h"
#include "input/swipe_direction.h"

namespace Gameplay {

struct DirectionInfo {
  Direction direction;
  char letter;                   // in solutions and move lists
  BoxRules::Cell step;           // cells one roll moves the reference towards, per axis
  glm::vec3 vector;              // world unit vector
  ZInput::SwipeDirection swipe;  // the swipe that asks for this roll
  Direction opposite;
  glm::vec3 rollAxis;            // world axis the block turns about
  float rollSign;                // sign of the turn that carries the block's top towards `vector`
};

namespace Directions {

// One row per direction, in the enum's order.
const std::array<DirectionInfo, 4>& Table();
// Raises Utils::InvalidOperationError for a value outside the enum.
const DirectionInfo& Of(Direction d);

std::optional<Direction> FromSwipe(ZInput::SwipeDirection swipe);  // none for None and diagonals
std::optional<Direction> FromLetter(char letter);                  // either case
std::optional<Direction> FromVector(glm::vec3 v);                  // compared exactly

}  // namespace Directions
}  // namespace Gameplay
