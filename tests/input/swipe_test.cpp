#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "input/input_helper.h"
#include "input/swipe_manager.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"

using namespace ZInput;
using platform::TouchPhase;

namespace {

TEST(ClassifySwipeTest, BoundariesAsInTheTable) {
  struct Case {
    glm::vec2 v;
    SwipeDirection expected;
  };
  const std::vector<Case> cases = {
      {{0, 1}, SwipeDirection::Up},        {{1, 0}, SwipeDirection::Right},
      {{0, -1}, SwipeDirection::Down},     {{-1, 0}, SwipeDirection::Left},
      {{100, 100}, SwipeDirection::Right}, {{-100, 100}, SwipeDirection::Up},      // 45 degrees
      {{100, -100}, SwipeDirection::Down}, {{-100, -100}, SwipeDirection::Left},   // 135 degrees
      {{100, 100.01f}, SwipeDirection::Up}, {{-100, 99.99f}, SwipeDirection::Left},
      {{100, -99.99f}, SwipeDirection::Right}, {{-100, -100.01f}, SwipeDirection::Down},
      {{0, -80}, SwipeDirection::Down},    {{0, 0}, SwipeDirection::Up},           // angle 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifySwipe(c.v), c.expected) << c.v.x << "," << c.v.y;
  }
}

TEST(SwipeActionTest, TextForm) {
  SwipeAction a;
  a.direction = SwipeDirection::Up;
  a.startPosition = {100, 100};
  a.endPosition = {100, 180};
  a.rawDirection = {0, 80};
  a.duration = 0.125f;
  EXPECT_EQ(a.ToString(), "[SwipeAction: Up, From (100.0, 100.0), To (100.0, 180.0), Delta (0.0, 80.0), Time 0.13s]");
}

// A detector polled once a frame, as the game controller polls it. The screen has 160
// dpi, so a pixel is a dp.
class SwipeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Screen::SetSize(1080, 1920, 160);
    InputHelper::lastFakeTouch.reset();
    manager = engine.CreateObject("input")->AddComponent<SwipeManager>();
    manager->OnSwipe += [this](SwipeAction a) { swipeList.push_back({a, engine.clock().frameCount}); };
    manager->OnLongPress += [this](SwipeAction a) { longPresses.push_back(a); };
  }
  void TearDown() override { platform::Screen::Reset(); }
  void Frames(int n, float step) {
    for (int i = 0; i < n; ++i) {
      engine.Tick(step);
      manager->TakeTime(step);
    }
  }
  struct Seen {
    SwipeAction action;
    std::uint64_t frame;
  };
  platform::Engine engine;
  platform::InputFeed& feed = platform::Input::Feed();
  SwipeManager* manager = nullptr;
  std::vector<Seen> swipeList;
  std::vector<SwipeAction> longPresses;
};

TEST_F(SwipeTest, AFlickRaisesOneSwipeAtRelease) {
  constexpr float dt = 1.0f / 32;  // 80 px over 3 frames, released 0.125 s after the touch
  const int frames = feed.Drag(0, {100, 100}, {100, 180}, 3);
  Frames(frames - 1, dt);
  EXPECT_TRUE(swipeList.empty());
  Frames(1, dt);
  ASSERT_EQ(swipeList.size(), 1u);
  EXPECT_EQ(swipeList[0].action.direction, SwipeDirection::Up);
  EXPECT_FLOAT_EQ(swipeList[0].action.distance, 80);
  EXPECT_FLOAT_EQ(swipeList[0].action.duration, 0.125f);
  EXPECT_TRUE(longPresses.empty());
}

TEST_F(SwipeTest, ALongDragSwipesAgainOnlyAfterALongLeg) {
  constexpr float dt = 1.0f / 64;
  // 300 px per second for a second: the first leg passes 0.2 s after 13 frames, with
  // 61 px behind it; the next needs 200 px, 43 frames; the 37 px left at the release
  // are too short for a third.
  feed.Drag(0, {0, 500}, {300, 500}, 64);
  Frames(66, dt);
  ASSERT_EQ(swipeList.size(), 2u);
  const int legFrames[] = {13, 43};
  std::uint64_t frame = 1;
  for (std::size_t i = 0; i < swipeList.size(); ++i) {
    SCOPED_TRACE(i);
    const SwipeAction& a = swipeList[i].action;
    EXPECT_EQ(a.direction, SwipeDirection::Right);
    EXPECT_NEAR(a.rawDirection.x, legFrames[i] * 300.0f / 64, 1e-3);
    EXPECT_EQ(a.startPosition, a.endPosition);  // the next leg starts where this one ended
    EXPECT_EQ(a.duration, 0);
    EXPECT_FALSE(a.longPress);
    frame += static_cast<std::uint64_t>(legFrames[i]);
    EXPECT_EQ(swipeList[i].frame, frame);
  }
  EXPECT_TRUE(longPresses.empty());  // it never stood still
  EXPECT_EQ(manager->currentSwipeAction.direction, SwipeDirection::None);
}

TEST_F(SwipeTest, AHeldTouchStaysALongPressHoweverItMovesAfter) {
  constexpr float dt = 0.01f;
  feed.TouchBegin(0, {200, 200});
  feed.TouchMove(0, {203, 202}, 10);  // a finger at rest trembles a little
  // Held 0.55 s, then dragged 150 px over 0.3 s (a swipe, had it not been held).
  for (int i = 1; i <= 30; ++i) feed.TouchMove(0, {200.0f + 5.0f * static_cast<float>(i), 200}, 55 + i);
  feed.TouchEnd(0, {350, 200}, 86);
  Frames(88, dt);
  ASSERT_EQ(longPresses.size(), 1u);
  EXPECT_EQ(longPresses[0].direction, SwipeDirection::None);
  EXPECT_TRUE(longPresses[0].longPress);
  EXPECT_TRUE(swipeList.empty());
  EXPECT_EQ(manager->currentSwipeAction.direction, SwipeDirection::None);
}

TEST_F(SwipeTest, AShortReleaseRaisesNothingAndLeavesNoDirection) {
  feed.Drag(0, {200, 200}, {229, 200}, 2);
  Frames(4, 1.0f / 60);
  EXPECT_TRUE(swipeList.empty());
  EXPECT_TRUE(longPresses.empty());
  EXPECT_EQ(manager->currentSwipeAction.direction, SwipeDirection::None);
  EXPECT_FLOAT_EQ(manager->currentSwipeAction.distance, 29);
}

TEST_F(SwipeTest, AGestureBegunBetweenPollsIsMeasuredFromItsStart) {
  constexpr float dt = 1.0f / 64;
  // A first swipe, seen whole, leaves its leg behind at (100, 180).
  feed.Drag(0, {100, 100}, {100, 180}, 3);
  Frames(5, dt);
  ASSERT_EQ(swipeList.size(), 1u);
  // The next one begins while the detector is not polled (the block rolls), far from
  // there, and goes left; polling resumes halfway.
  feed.Drag(1, {600, 900}, {480, 900}, 10);
  for (int i = 0; i < 5; ++i) engine.Tick(dt);
  Frames(8, dt);
  ASSERT_EQ(swipeList.size(), 2u);
  const SwipeAction& a = swipeList[1].action;
  EXPECT_EQ(a.direction, SwipeDirection::Left);
  EXPECT_EQ(a.startPosition, glm::vec2(600, 900));
  EXPECT_FLOAT_EQ(a.rawDirection.x, -120);
  EXPECT_NEAR(a.duration, 11 * dt, 1e-4);
}

// A stroke of the thumb as a touch screen reports it: moves on a schedule of their own
// (not the frames'), along a straight line at an even speed or speeding up and slowing
// down, after the finger has rested `hold` seconds. Lengths in dp, at `ratio` pixels
// per dp.
struct Stroke {
  float lengthDp;
  float seconds;
  float ratio = 1;
  float moveInterval = 1.0f / 120;
  bool eased = false;
  float hold = 0;
  glm::vec2 direction{0, 1};
};

class StrokeTest : public SwipeTest {
 protected:
  // Plays the stroke in frames of `dt`, polling as the game controller does: every
  // frame but for `rollSeconds` after each swipe, while the block rolls. The swipes.
  std::vector<SwipeAction> Play(const Stroke& s, float dt, float rollSeconds) {
    platform::Screen::SetSize(1080, 1920, 160.0f * s.ratio);
    swipeList.clear();
    longPresses.clear();
    const glm::vec2 from(540, 960);
    auto at = [&](float t) {
      float f = std::clamp((t - s.hold) / s.seconds, 0.0f, 1.0f);
      if (s.eased) f = f * f * (3 - 2 * f);
      return from + s.direction * (s.lengthDp * s.ratio * f);
    };
    const float end = s.hold + s.seconds;
    feed.TouchBegin(0, from);
    int moves = 0;
    float pollFrom = 0;
    for (float t = 0; t < end + 4 * dt; t += dt) {
      // The moves due by this frame have come in since the last one.
      const int due = static_cast<int>(std::min(t, end) / s.moveInterval);
      for (; moves < due; ++moves) feed.TouchMove(0, at(static_cast<float>(moves + 1) * s.moveInterval));
      if (t >= end && moves >= due) {
        feed.TouchEnd(0, at(end));
        moves = 1 << 30;
      }
      engine.Tick(dt);
      if (t + 1e-4f < pollFrom) continue;
      const std::size_t before = swipeList.size();
      manager->TakeTime(dt);
      if (swipeList.size() > before) pollFrom = t + rollSeconds;
    }
    Frames(2, dt);
    std::vector<SwipeAction> seen;
    for (const Seen& x : swipeList) seen.push_back(x.action);
    return seen;
  }

  static SwipeDirection Expected(glm::vec2 d) { return ClassifySwipe(d); }
};

TEST_F(StrokeTest, ADeliberateSwipeSwipesOnceAtEveryDensity) {
  const glm::vec2 directions[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  int n = 0;
  for (float length : {50.0f, 80.0f, 120.0f, 200.0f}) {
    for (float seconds : {0.08f, 0.15f, 0.25f, 0.5f, 0.8f}) {
      for (float ratio : {1.0f, 2.0f, 3.0f}) {
        for (float interval : {1.0f / 120, 0.025f}) {  // many small moves; a slower digitiser
          for (bool eased : {false, true}) {
            for (float dt : {1.0f / 60, 1.0f / 20}) {  // a brisk frame rate; a struggling one
              for (float roll : {0.0f, 0.25f}) {
                Stroke s{length, seconds, ratio, interval, eased};
                s.direction = directions[n++ % 4];
                const std::vector<SwipeAction> seen = Play(s, dt, roll);
                SCOPED_TRACE(testing::Message() << length << " dp in " << seconds << " s at " << ratio
                                                << "x, moves every " << interval << " s, eased " << eased
                                                << ", frames of " << dt << " s, rolls of " << roll << " s");
                ASSERT_EQ(seen.size(), 1u);
                EXPECT_EQ(seen[0].direction, Expected(s.direction));
                EXPECT_TRUE(longPresses.empty());
              }
            }
          }
        }
      }
    }
  }
}

TEST_F(StrokeTest, AStrokeUnder30DpNeverSwipes) {
  for (float length : {5.0f, 15.0f, 29.0f}) {
    for (float seconds : {0.05f, 0.2f, 0.8f}) {
      for (float ratio : {1.0f, 2.0f, 3.0f}) {
        for (float dt : {1.0f / 60, 1.0f / 20}) {
          SCOPED_TRACE(testing::Message() << length << " dp in " << seconds << " s at " << ratio << "x, frames of " << dt);
          EXPECT_TRUE(Play({length, seconds, ratio}, dt, 0.25f).empty());
        }
      }
    }
  }
}

TEST_F(StrokeTest, HeldThenMovedStaysALongPress) {
  for (float ratio : {1.0f, 2.0f, 3.0f}) {
    for (float dt : {1.0f / 60, 1.0f / 20}) {
      SCOPED_TRACE(testing::Message() << ratio << "x, frames of " << dt);
      Stroke s{150, 0.3f, ratio};
      s.hold = 0.6f;
      EXPECT_TRUE(Play(s, dt, 0.25f).empty());
      EXPECT_EQ(longPresses.size(), 1u);
    }
  }
}

TEST_F(StrokeTest, A300DpDragOverASecondSwipesTwice) {
  for (float ratio : {1.0f, 2.0f, 3.0f}) {
    for (float dt : {1.0f / 60, 1.0f / 20}) {
      for (float roll : {0.0f, 0.25f}) {
        SCOPED_TRACE(testing::Message() << ratio << "x, frames of " << dt << ", rolls of " << roll);
        const std::vector<SwipeAction> seen = Play({300, 1.0f, ratio, 1.0f / 120, false, 0, {1, 0}}, dt, roll);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].direction, SwipeDirection::Right);
        EXPECT_EQ(seen[1].direction, SwipeDirection::Right);
      }
    }
  }
}

// The desktop window: a slow mouse drag of 150 window points over half a second, on a
// plain screen and on one with two pixels a point.
TEST_F(SwipeTest, ASlowMouseDragSwipesOnce) {
  constexpr float dt = 1.0f / 60;
  for (float density : {1.0f, 2.0f}) {
    SCOPED_TRACE(density);
    platform::Screen::SetSize(540 * 2, 960 * 2, 160 * density);
    swipeList.clear();
    const glm::vec2 from(200 * density, 300 * density);
    feed.MouseDown(from);
    for (int i = 1; i <= 30; ++i) feed.MouseMove(from + glm::vec2(150 * density * static_cast<float>(i) / 30, 0), i);
    feed.MouseUp(from + glm::vec2(150 * density, 0), 0, 31);
    Frames(33, dt);
    ASSERT_EQ(swipeList.size(), 1u);
    EXPECT_EQ(swipeList[0].action.direction, SwipeDirection::Right);
  }
}

TEST_F(SwipeTest, TheMouseBecomesATouchAfterTheRealOnes) {
  // One look per frame, as the detector takes it: the mouse's touch keeps its position
  // between looks.
  feed.MouseDown({10, 10});
  engine.Tick(1.0f / 60);
  std::vector<platform::Touch> touches = InputHelper::GetTouches();
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0].phase, TouchPhase::Began);
  EXPECT_EQ(touches[0].deltaPosition, glm::vec2(0, 0));

  feed.TouchBegin(5, {500, 500});
  engine.Tick(1.0f / 60);  // the mouse is held without moving: still Moved
  touches = InputHelper::GetTouches();
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[0].fingerId, 5);
  EXPECT_EQ(touches[1].fingerId, 0);
  EXPECT_EQ(touches[1].phase, TouchPhase::Moved);

  feed.MouseMove({310, 10});
  feed.MouseUp({310, 10});
  engine.Tick(1.0f / 60);
  touches = InputHelper::GetTouches();
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[1].phase, TouchPhase::Ended);
  EXPECT_EQ(touches[1].deltaPosition, glm::vec2(300, 0));
  EXPECT_EQ(touches[1].position, glm::vec2(310, 10));

  engine.Tick(1.0f / 60);
  EXPECT_EQ(InputHelper::GetTouches().size(), 1u);
  EXPECT_FALSE(InputHelper::lastFakeTouch.has_value());
}

TEST_F(SwipeTest, WithAFingerDownTheMouseIsNotLookedAt) {
  feed.TouchBegin(5, {500, 500});
  feed.MouseDown({10, 10});
  feed.MouseMove({310, 10}, 2);
  feed.MouseUp({310, 10}, 0, 3);
  Frames(5, 1.0f / 60);
  EXPECT_TRUE(swipeList.empty());
  EXPECT_EQ(manager->currentSwipeAction.startPosition, glm::vec2(500, 500));
}

TEST_F(SwipeTest, AMouseDragSwipesLikeAFinger) {
  feed.MouseDown({100, 100});
  feed.MouseMove({100, 40}, 1);
  feed.MouseUp({100, 40}, 0, 2);
  Frames(3, 1.0f / 60);
  ASSERT_EQ(swipeList.size(), 1u);
  EXPECT_EQ(swipeList[0].action.direction, SwipeDirection::Down);
}

// A consumer that takes pointers in the input step, right after the snapshot is built,
// as the UI does for a press on a button.
TEST_F(SwipeTest, ArrowsAndWasdSwipeOnTheFrameTheyArePressed) {
  const std::pair<platform::Key, SwipeDirection> table[] = {
      {platform::Key::Up, SwipeDirection::Up},       {platform::Key::W, SwipeDirection::Up},
      {platform::Key::Down, SwipeDirection::Down},   {platform::Key::S, SwipeDirection::Down},
      {platform::Key::Left, SwipeDirection::Left},   {platform::Key::A, SwipeDirection::Left},
      {platform::Key::Right, SwipeDirection::Right}, {platform::Key::D, SwipeDirection::Right},
  };
  for (const auto& [key, direction] : table) {
    swipeList.clear();
    feed.KeyDown(key);
    feed.KeyUp(key, 5);
    Frames(1, 1.0f / 60);
    ASSERT_EQ(swipeList.size(), 1u);
    EXPECT_EQ(swipeList[0].action.direction, direction);
    EXPECT_EQ(swipeList[0].frame, engine.clock().frameCount);
    Frames(6, 1.0f / 60);  // held, then let go: nothing more
    EXPECT_EQ(swipeList.size(), 1u);
  }
  // Escape is not a direction.
  feed.KeyDown(platform::Key::Escape);
  Frames(1, 1.0f / 60);
  EXPECT_EQ(swipeList.size(), 1u);
}

class TakenPointerTest : public SwipeTest {
 protected:
  // Takes the pointer once, in `frame`; the take holds for the rest of that gesture.
  void TakeIn(int pointerId, std::uint64_t frame) {
    engine.AddSystem(platform::FrameStep::Input, [this, pointerId, frame] {
      if (engine.clock().frameCount == frame) platform::Input::TakePointer(pointerId, this);
    });
  }
  static constexpr float dt = 1.0f / 60;
};

TEST_F(TakenPointerTest, ATouchTakenAtItsPressNeverSwipes) {
  TakeIn(0, 1);
  feed.Drag(0, {100, 100}, {400, 100}, 30);  // 300 px over half a second
  Frames(33, dt);
  EXPECT_TRUE(swipeList.empty());
  EXPECT_TRUE(longPresses.empty());
}

TEST_F(TakenPointerTest, ATouchTakenAfterItBeganIsDroppedForTheRestOfItsGesture) {
  TakeIn(0, 3);  // two snapshots seen, before any leg or long press is due
  feed.Drag(0, {100, 100}, {400, 100}, 30);
  Frames(33, dt);
  EXPECT_TRUE(swipeList.empty());
  EXPECT_TRUE(longPresses.empty());

  feed.Drag(0, {100, 100}, {100, 180}, 3);  // the next gesture of finger 0 is free
  Frames(5, dt);
  ASSERT_EQ(swipeList.size(), 1u);
  EXPECT_EQ(swipeList[0].action.direction, SwipeDirection::Up);
}

TEST_F(TakenPointerTest, AnUntakenTouchStillSwipesBesideATakenOne) {
  TakeIn(3, 1);
  feed.TouchBegin(3, {500, 500});  // a finger held on a button
  feed.Drag(0, {100, 100}, {100, 180}, 3);
  Frames(6, dt);
  ASSERT_EQ(swipeList.size(), 1u);
  EXPECT_EQ(swipeList[0].action.direction, SwipeDirection::Up);
}

TEST_F(TakenPointerTest, TheMouseAndFingerZeroAreTakenApart) {
  // Finger 0 taken: the mouse still swipes.
  TakeIn(0, 1);
  feed.TouchBegin(0, {500, 500});
  feed.MouseDown({100, 100});
  feed.MouseMove({100, 40}, 1);
  feed.MouseUp({100, 40}, 0, 2);
  Frames(3, dt);
  ASSERT_EQ(swipeList.size(), 1u);
  EXPECT_EQ(swipeList[0].action.direction, SwipeDirection::Down);
}

TEST_F(TakenPointerTest, ATakenMouseLeavesFingerZeroAlone) {
  TakeIn(platform::Input::kMousePointerId, 1);
  feed.MouseDown({100, 100});
  feed.MouseMove({100, 40}, 1);
  feed.MouseUp({100, 40}, 0, 2);
  Frames(4, dt);
  EXPECT_TRUE(swipeList.empty());
  EXPECT_FALSE(InputHelper::lastFakeTouch.has_value());

  feed.Drag(0, {100, 100}, {180, 100}, 3);
  Frames(5, dt);
  ASSERT_EQ(swipeList.size(), 1u);
  EXPECT_EQ(swipeList[0].action.direction, SwipeDirection::Right);
}

}  // namespace
