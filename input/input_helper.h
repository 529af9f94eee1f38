// The touches of this frame, with the primary mouse button turned into one more touch
// so the swipe detector works the same with a mouse. Pointers taken by another consumer
// (a button under the finger, say) are not part of it.
#pragma once

#include <optional>
#include <vector>

#include "platform/input/input.h"

namespace ZInput {

class InputHelper {
 public:
  InputHelper() = delete;

  // The platform's touches in its order, then the mouse's touch (finger id 0) while the
  // primary button goes down (Began), is held (Moved, never Stationary) or goes up
  // (Ended). A pointer another consumer has taken (a finger, or the mouse) is left out
  // for the rest of its gesture.
  static std::vector<platform::Touch> GetTouches();

  // The mouse's touch between frames; none while the button is not involved.
  static std::optional<platform::Touch> lastFakeTouch;
};

}  // namespace ZInput
