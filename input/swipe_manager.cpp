#include "input/swipe_manager.h"

#include <algorithm>

#include "input/input_helper.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/screen.h"

namespace ZInput {

namespace {
float Now() { return static_cast<float>(platform::Time::time()); }
}  // namespace

float SwipeManager::PixelsPerDp() { return platform::Screen::pixelsPerPoint(); }

void SwipeManager::resetAt(glm::vec2 position, float time) {
  SwipeAction& a = currentSwipeAction;
  a.distance = 0;
  a.longestDistance = 0;
  a.duration = 0;
  a.longPress = false;
  a.startPosition = position;
  a.endPosition = position;
  a.startTime = time;
  a.endTime = time;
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
  a.rawDirection = direction * (2.0f * SwipeManager::minSwipeLength * SwipeManager::PixelsPerDp());
  a.direction = ClassifySwipe(a.rawDirection);
  a.distance = a.longestDistance = glm::length(a.rawDirection);
  return a;
}

}  // namespace

void SwipeManager::raiseSwipe() {
  _swiped = true;
  if (platform::Log::MinLevel() <= platform::LogLevel::Debug) platform::Log::Debug(currentSwipeAction.ToString());
  OnSwipe.Invoke(currentSwipeAction);
}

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
  if (touch.phase == platform::TouchPhase::Canceled) return;
  SwipeAction& a = currentSwipeAction;
  if (touch.phase == platform::TouchPhase::Began || touch.gesture != _gesture) {
    // A new gesture, seen at its press or first seen later: measured from its start.
    _gesture = touch.gesture;
    _swiped = false;
    resetAt(touch.startPosition, static_cast<float>(touch.startTime));
    if (touch.phase == platform::TouchPhase::Began) return;
  }
  const float pixelsPerDp = PixelsPerDp();
  const float swipeLength = (_swiped ? minRepeatLength : minSwipeLength) * pixelsPerDp;
  updateFrom(touch);
  if (touch.phase == platform::TouchPhase::Ended) {
    if (a.distance < swipeLength || a.longPress) {
      a.direction = SwipeDirection::None;
    } else {
      raiseSwipe();
    }
    return;
  }
  // Moved or Stationary.
  if (!a.longPress && a.distance >= swipeLength && a.duration > kMinLegDuration && OnSwipe.HasSubscribers()) {
    // The next leg starts here.
    resetAt(touch.position, Now());
    raiseSwipe();
  }
  if (!a.longPress && a.duration > longPressDuration && a.longestDistance < longPressTravel * pixelsPerDp) {
    a.longPress = true;
    a.direction = SwipeDirection::None;
    OnLongPress.Invoke(a);
  }
}

}  // namespace ZInput
