// The directions a swipe can be classified into. The detector only produces None and
// the four straight ones; the diagonals exist for the type's completeness.
#pragma once

#include <string_view>

#include <glm/vec2.hpp>

namespace ZInput {

enum class SwipeDirection {
  None = 0,
  Up = 1,
  UpRight = 2,
  Right = 3,
  DownRight = 4,
  Down = 5,
  DownLeft = 6,
  Left = 7,
  UpLeft = 8,
};

std::string_view ToString(SwipeDirection direction);

// The straight direction of a screen vector (pixels, y up), by its angle a from the
// screen's up vector: right-pointing vectors are Up below 45 degrees, Right below 135,
// else Down; left-pointing ones (and x = 0) are Up up to 45 degrees, Left up to 135,
// else Down. So the up-right diagonal is Right, the up-left one Up, the down-right one
// Down and the down-left one Left. A zero vector has angle 0: Up.
SwipeDirection ClassifySwipe(glm::vec2 v);

}  // namespace ZInput
