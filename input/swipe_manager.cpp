#include "input/swipe_manager.h"

#include <algorithm>

#include "input/input_helper.h"
#include "platform/core/engine.h"

namespace ZInput {

namespace {
float Now() { return static_cast<float>(platform::Time::time()); }
}  // namespace

void SwipeManager::resetAt(const platform::Touch& touch) {
  SwipeAction& a = currentSwipeAction;
  a.distance = 0;
  a.longestDistance = 0;
  a.duration = 0;
  a.longPress = false;
  a.startPosition = touch.position;
  a.endPosition = touch.position;
  a.startTime = Now();
  a.endTime = a.startTime;
}

void SwipeManager::updateFrom(const platform::Touch& touch) {
  SwipeAction& a = currentSwipeAction;
  a.endPosition = touch.position;
  a.endTime = Now();
  a.duration = a.endTime - a.startTime;
  a.rawDirection = a.endPosition - a.startPosition;
  currentSwipe = a.rawDirection;
  a.direction = ClassifySwipe(a.rawDirection);
  a.distance = glm::length(a.rawDirection);
  a.longestDistance = std::max(a.longestDistance, a.distance);
}

namespace {

// The keys a player on a computer expects to roll with, as the swipe they stand for.
struct KeySwipe {
  platform::Key key;
  glm::vec2 direction;
};
constexpr KeySwipe kKeySwipes[] = {
    {platform::Key::Up, {0, 1}},    {platform::Key::W, {0, 1}},    {platform::Key::Down, {0, -1}},
    {platform::Key::S, {0, -1}},    {platform::Key::Left, {-1, 0}}, {platform::Key::A, {-1, 0}},
    {platform::Key::Right, {1, 0}}, {platform::Key::D, {1, 0}},
};

// A key press as a finished swipe of twice the shortest length, taking no time.
SwipeAction KeyAction(glm::vec2 direction) {
  SwipeAction a;
  a.startTime = a.endTime = Now();
  a.rawDirection = direction * (2.0f * SwipeManager::minSwipeLength);
  a.direction = ClassifySwipe(a.rawDirection);
  a.distance = a.longestDistance = glm::length(a.rawDirection);
  return a;
}

}  // namespace

void SwipeManager::TakeTime(float /*time*/) {
  // Arrow keys and W A S D: one swipe for the first one pressed in this frame.
  for (const KeySwipe& k : kKeySwipes) {
    if (platform::Input::GetKeyDown(k.key)) {
      if (OnSwipe.HasSubscribers()) OnSwipe.Invoke(KeyAction(k.direction));
      return;
    }
  }
  const std::vector<platform::Touch> touches = InputHelper::GetTouches();
  if (touches.empty()) return;
  const platform::Touch& touch = touches.front();
  SwipeAction& a = currentSwipeAction;
  switch (touch.phase) {
    case platform::TouchPhase::Began:
      resetAt(touch);
      break;
    case platform::TouchPhase::Moved:
    case platform::TouchPhase::Stationary:
      updateFrom(touch);
      if (a.distance >= minSwipeLength && a.duration > kMinLegDuration && OnSwipe.HasSubscribers()) {
        // A finger that keeps moving gives one swipe per leg; the next leg starts here.
        resetAt(touch);
        OnSwipe.Invoke(a);
      }
      if (!a.longPress && a.duration > longPressDuration && a.longestDistance < minSwipeLength) {
        a.longPress = true;
        a.direction = SwipeDirection::None;
        OnLongPress.Invoke(a);
      }
      break;
    case platform::TouchPhase::Ended:
      updateFrom(touch);
      if (a.distance < minSwipeLength || a.longPress) {
        a.direction = SwipeDirection::None;
      } else {
        OnSwipe.Invoke(a);
      }
      break;
    case platform::TouchPhase::Canceled:
      break;
  }
}

}  // namespace ZInput
