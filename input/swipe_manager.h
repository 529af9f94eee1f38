// The swipe detector: follows the first touch of each frame and raises a swipe for a
// deliberate stroke of the finger (or the mouse), and a long press for a touch held
// still. The game controller polls it once a frame with TakeTime while play runs.
//
// Lengths are in dp, a pixel at 160 dpi (on the web a CSS pixel, in a desktop window a
// point: the screen's pixels per point), so a swipe is the same stroke of the thumb at
// every pixel density.
//   - A stroke of at least minSwipeLength is a swipe: at its release, or as soon as it
//     has lasted longer than 0.2 s, whichever comes first. Shorter strokes never are.
//   - A finger that keeps going after a swipe starts a new leg where the swipe was
//     raised; that leg is a swipe only once it, too, is minRepeatLength long, so one
//     deliberate stroke rolls once and only a long drag rolls again.
//   - A touch that stays within longPressTravel of its start for longPressDuration is
//     a long press, and raises no swipe for the rest of its gesture, however it moves.
// A gesture whose start fell between polls (during a roll, say) is measured from where
// and when it began. A pointer taken by another consumer is not seen for the rest of
// its gesture. An arrow key or W A S D pressed in the frame is a swipe that way (and
// the touch waits a frame).
#pragma once

#include <cstdint>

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

  // The shortest swipe, dp.
  static constexpr float minSwipeLength = 40.0f;
  // A further swipe within one drag: the length of its leg, dp.
  static constexpr float minRepeatLength = 200.0f;
  // The most a long press may travel from where it began, dp.
  static constexpr float longPressTravel = 8.0f;
  // Seconds a touch must last, nearly still, to be a long press: half a second, as the
  // phones' own long press, so a swipe that starts slowly is not taken for one.
  float longPressDuration = 0.5f;
  glm::vec2 currentSwipe{0.0f};  // the last raw direction computed, pixels
  SwipeAction currentSwipeAction;

  // One detection step; `time` is not used (the game clock is read instead).
  void TakeTime(float time);

  // Screen pixels per dp (platform::Screen::pixelsPerPoint).
  static float PixelsPerDp();

 private:
  // A leg during a drag must also last longer than this, seconds.
  static constexpr float kMinLegDuration = 0.2f;

  void resetAt(glm::vec2 position, float time);
  void updateFrom(const platform::Touch& touch);
  void raiseSwipe();

  std::uint64_t _gesture = 0;  // the gesture being measured (platform::Touch::gesture)
  bool _swiped = false;        // it has raised a swipe already
};

}  // namespace ZInput
