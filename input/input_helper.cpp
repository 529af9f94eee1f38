#include "input/input_helper.h"

namespace ZInput {

std::optional<platform::Touch> InputHelper::lastFakeTouch;

std::vector<platform::Touch> InputHelper::GetTouches() {
  using platform::Input::GetMouseButton;
  using platform::Input::GetMouseButtonDown;
  using platform::Input::GetMouseButtonUp;
  using platform::Input::IsPointerTaken;
  std::vector<platform::Touch> touches;
  for (const platform::Touch& t : platform::Input::touches()) {
    if (!IsPointerTaken(t.fingerId)) touches.push_back(t);
  }
  if (IsPointerTaken(platform::Input::kMousePointerId)) {
    // A take lasts to the release, so the next touch of the mouse starts with a press.
    lastFakeTouch.reset();
    return touches;
  }
  if (!lastFakeTouch) lastFakeTouch = platform::Touch{};
  platform::Touch& fake = *lastFakeTouch;
  const glm::vec2 mouse = platform::Input::mousePosition();
  if (GetMouseButtonDown(0)) {
    fake.phase = platform::TouchPhase::Began;
    fake.deltaPosition = glm::vec2(0.0f);
    fake.position = mouse;
  } else if (GetMouseButtonUp(0)) {
    fake.phase = platform::TouchPhase::Ended;
    fake.deltaPosition = mouse - fake.position;
    fake.position = mouse;
  } else if (GetMouseButton(0)) {
    fake.phase = platform::TouchPhase::Moved;
    fake.deltaPosition = mouse - fake.position;
    fake.position = mouse;
  } else {
    lastFakeTouch.reset();
    return touches;
  }
  fake.fingerId = 0;
  // The press, even when the frame it happened in was not looked at.
  fake.startPosition = platform::Input::mousePressPosition();
  fake.startTime = platform::Input::mousePressTime();
  fake.gesture = platform::Input::mousePressGesture();
  touches.push_back(fake);
  return touches;
}

}  // namespace ZInput
