// Drives the swipe detector with random streams of touches (up to three fingers), mouse
// buttons, keys, pointer takes and frames of random length, polled or not, as the game
// controller polls it only while play runs. Every swipe it raises must be one of the
// four straight directions, agree with its own raw direction and span at least the
// minimum length; every long press must carry no direction and lie within its travel;
// a poll raises at most one of each. A crash, a sanitizer report or a broken promise is a finding.
#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>

#include "fuzz_input.h"
#include "input/input_helper.h"
#include "input/swipe_manager.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace {

using ZInput::SwipeAction;
using ZInput::SwipeDirection;

void Check(bool promise) {
  if (!promise) __builtin_trap();
}

bool Straight(SwipeDirection d) {
  return d == SwipeDirection::Up || d == SwipeDirection::Right || d == SwipeDirection::Down ||
         d == SwipeDirection::Left;
}

// Quarter pixels over a range well beyond any screen, negative included.
glm::vec2 Position(fuzzing::FuzzInput& in) {
  const auto x = static_cast<std::int16_t>(in.Word());
  const auto y = static_cast<std::int16_t>(in.Word());
  return {x / 4.0f, y / 4.0f};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::FuzzInput in(data, size);
  ZInput::InputHelper::lastFakeTouch.reset();
  platform::Engine engine;
  platform::InputFeed& feed = platform::Input::Feed();
  auto* manager = engine.CreateObject("input")->AddComponent<ZInput::SwipeManager>();
  manager->longPressDuration = in.Byte() / 255.0f;

  int swipes = 0;
  int longPresses = 0;
  // Without a swipe subscriber the detector keeps measuring the first leg.
  if (in.Flag()) {
    manager->OnSwipe += [&swipes](SwipeAction a) {
      ++swipes;
      Check(Straight(a.direction));
      Check(a.direction == ZInput::ClassifySwipe(a.rawDirection));
      Check(glm::length(a.rawDirection) >= ZInput::SwipeManager::minSwipeLength * ZInput::SwipeManager::PixelsPerDp());
      Check(!a.longPress);
    };
  }
  manager->OnLongPress += [&longPresses](SwipeAction a) {
    ++longPresses;
    Check(a.direction == SwipeDirection::None);
    Check(a.longPress);
    Check(a.longestDistance < ZInput::SwipeManager::longPressTravel * ZInput::SwipeManager::PixelsPerDp());
  };
  const int taker = 0;  // stands for a button that takes the pointer under it

  while (!in.Empty()) {
    const unsigned op = in.Pick(14);
    const int finger = static_cast<int>(in.Pick(3));
    switch (op) {
      case 0: feed.TouchBegin(finger, Position(in)); break;
      case 1: feed.TouchMove(finger, Position(in)); break;
      case 2: feed.TouchEnd(finger, Position(in)); break;
      case 3: feed.TouchCancel(finger); break;
      case 4: feed.MouseDown(Position(in), finger); break;
      case 5: feed.MouseMove(Position(in)); break;
      case 6: feed.MouseUp(Position(in), finger); break;
      case 7: feed.KeyDown(static_cast<platform::Key>(in.Pick(platform::kKeyCount))); break;
      case 8: feed.KeyUp(static_cast<platform::Key>(in.Pick(platform::kKeyCount))); break;
      case 9: platform::Input::TakePointer(static_cast<int>(in.Pick(4)) - 1, &taker); break;
      case 10: platform::Input::SetMultiTouchEnabled(in.Flag()); break;
      default: {
        // A frame of 0 to 0.5 s; the detector is polled in most of them.
        const float step = in.Byte() / 510.0f;
        const bool poll = in.Pick(4) != 0;
        engine.Tick(step);
        if (poll) {
          const int swipesBefore = swipes;
          const int longPressesBefore = longPresses;
          manager->TakeTime(step);
          Check(swipes - swipesBefore <= 1);
          Check(longPresses - longPressesBefore <= 1);
        }
        const SwipeAction& a = manager->currentSwipeAction;
        Check(a.direction == SwipeDirection::None || Straight(a.direction));
        break;
      }
    }
  }
  return 0;
}
