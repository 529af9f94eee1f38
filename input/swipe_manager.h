// The swipe detector: follows the first touch of each frame and raises a swipe for a
// gesture of at least minSwipeLength pixels, one per leg while a finger keeps moving,
// and a long press for a touch held nearly still. The game controller polls it once a
// frame with TakeTime while play is running; nothing is seen between polls. A pointer
// taken by another consumer is not seen for the rest of its gesture. An arrow key or
// W A S D pressed in the frame is a swipe that way (and the touch waits a frame).
#pragma once

#include <glm/vec2.hpp>

#include "input/swipe_action.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"

namespace ZInput {

class SwipeManager : public platform::Component {
 public:
  platform::Event<SwipeAction> OnSwipe;
  platform::Event<SwipeAction> OnLongPress;

  // The shortest swipe and the longest travel of a long press, pixels.
  static constexpr float minSwipeLength = 50.0f;
  // Seconds a touch must last, with little travel, to be a long press.
  float longPressDuration = 0.1f;
  glm::vec2 currentSwipe{0.0f};  // the last raw direction computed, pixels
  SwipeAction currentSwipeAction;

  // One detection step; `time` is not used (the game clock is read instead).
  void TakeTime(float time);

 private:
  // A leg during a drag must also last longer than this, seconds.
  static constexpr float kMinLegDuration = 0.2f;

  void resetAt(const platform::Touch& touch);
  void updateFrom(const platform::Touch& touch);
};

}  // namespace ZInput
