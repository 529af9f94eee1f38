#include "input/swipe_direction.h"

#include <array>
#include <cmath>

namespace ZInput {

std::string_view ToString(SwipeDirection direction) {
  static constexpr std::array<std::string_view, 9> kNames{"None", "Up",   "UpRight", "Right", "DownRight",
                                                          "Down", "DownLeft", "Left", "UpLeft"};
  const auto i = static_cast<std::size_t>(direction);
  return i < kNames.size() ? kNames[i] : "None";
}

SwipeDirection ClassifySwipe(glm::vec2 v) {
  // The 45 and 135 degree boundaries compared without angles: for a vector at angle a
  // from up, a < 45 exactly when y > |x|, and a < 135 exactly when y > -|x|. Computing
  // the angle in floating point would put an exact diagonal on either side at random.
  const float ax = std::abs(v.x);
  if (v.x > 0) {
    if (v.y > ax) return SwipeDirection::Up;
    if (v.y > -ax) return SwipeDirection::Right;
    return SwipeDirection::Down;  // a < 180 always holds off the vertical axis
  }
  if (v.y >= ax) return SwipeDirection::Up;
  if (v.y >= -ax) return SwipeDirection::Left;
  return SwipeDirection::Down;
}

}  // namespace ZInput
