#include <gtest/gtest.h>

#include <vector>

#include "input/input_helper.h"
#include "input/swipe_manager.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"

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

// A detector polled once a frame, as the game controller polls it.
class SwipeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InputHelper::lastFakeTouch.reset();
    manager = engine.CreateObject("input")->AddComponent<SwipeManager>();
    manager->OnSwipe += [this](SwipeAction a) { swipeList.push_back({a, engine.clock().frameCount}); };
    manager->OnLongPress += [this](SwipeAction a) { longPresses.push_back(a); };
  }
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

TEST_F(SwipeTest, ASteadyDragRaisesOneSwipePerLeg) {
  constexpr float dt = 1.0f / 64;
  // 300 px per second: a leg passes 0.2 s after 13 frames, with 61 px behind it.
  feed.Drag(0, {0, 500}, {300, 500}, 64);
  Frames(66, dt);
  ASSERT_EQ(swipeList.size(), 4u);
  for (std::size_t i = 0; i < swipeList.size(); ++i) {
    SCOPED_TRACE(i);
    const SwipeAction& a = swipeList[i].action;
    EXPECT_EQ(a.direction, SwipeDirection::Right);
    EXPECT_NEAR(a.rawDirection.x, 13 * 300.0f / 64, 1e-3);
    EXPECT_EQ(a.startPosition, a.endPosition);  // the next leg starts where this one ended
    EXPECT_EQ(a.duration, 0);
    EXPECT_FALSE(a.longPress);
    EXPECT_EQ(swipeList[i].frame, 1 + 13 * (i + 1));
  }
  // Every leg was first taken as a long press, which stopped none of them; the last
  // leg's release (56 px) raises nothing for that reason.
  EXPECT_EQ(longPresses.size(), 5u);
  EXPECT_EQ(manager->currentSwipeAction.direction, SwipeDirection::None);
}

TEST_F(SwipeTest, AHeldTouchIsALongPressAndNoSwipe) {
  constexpr float dt = 0.01f;
  feed.TouchBegin(0, {200, 200});
  feed.TouchMove(0, {300, 200}, 16);  // held still 0.15 s, then 100 px
  feed.TouchEnd(0, {300, 200}, 18);   // released at 0.18 s
  Frames(20, dt);
  ASSERT_EQ(longPresses.size(), 1u);
  EXPECT_EQ(longPresses[0].direction, SwipeDirection::None);
  EXPECT_TRUE(longPresses[0].longPress);
  EXPECT_TRUE(swipeList.empty());
}

TEST_F(SwipeTest, AShortReleaseRaisesNothingAndLeavesNoDirection) {
  feed.Drag(0, {200, 200}, {240, 200}, 2);
  Frames(4, 1.0f / 60);
  EXPECT_TRUE(swipeList.empty());
  EXPECT_TRUE(longPresses.empty());
  EXPECT_EQ(manager->currentSwipeAction.direction, SwipeDirection::None);
  EXPECT_FLOAT_EQ(manager->currentSwipeAction.distance, 40);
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
