#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input.h"

using namespace platform;

namespace {

class InputTest : public ::testing::Test {
 protected:
  Engine engine;
  InputFeed& feed = Input::Feed();
};

TEST_F(InputTest, ATouchGoesThroughItsPhasesOneSnapshotEach) {
  feed.TouchBegin(3, {10, 10});
  feed.TouchMove(3, {10, 40}, 1);
  feed.TouchEnd(3, {10, 40}, 3);
  struct Expected {
    TouchPhase phase;
    glm::vec2 delta;
  };
  const std::vector<Expected> frames = {
      {TouchPhase::Began, {0, 0}},
      {TouchPhase::Moved, {0, 30}},
      {TouchPhase::Stationary, {0, 0}},
      {TouchPhase::Ended, {0, 0}},
  };
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    engine.Tick(0.016f);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, frames[i].phase);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, frames[i].delta);
  }
  engine.Tick(0.016f);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, AnEndQueuedWithItsBeginIsSeenAfterTheBegin) {
  feed.TouchBegin(0, {5, 5});
  feed.TouchEnd(0, {5, 25});
  engine.Tick(0.016f);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  engine.Tick(0.016f);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(5, 25));
}

TEST_F(InputTest, MouseFlagsLastOneSnapshot) {
  feed.MouseDown({100, 200});
  feed.MouseUp({130, 200});  // same frame: the release waits a snapshot
  engine.Tick(0.016f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(100, 200));
  engine.Tick(0.016f);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(130, 200));
  engine.Tick(0.016f);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::touchCount(), 0);  // the mouse is not a touch at this level
}

TEST_F(InputTest, ADragIsScriptedUpFront) {
  const int frames = feed.Drag(1, {0, 0}, {90, 0}, 3);
  std::vector<float> xs;
  std::vector<TouchPhase> phases;
  for (int i = 0; i < frames; ++i) {
    engine.Tick(0.016f);
    xs.push_back(Input::GetTouch(0).position.x);
    phases.push_back(Input::GetTouch(0).phase);
  }
  EXPECT_EQ(xs, (std::vector<float>{0, 30, 60, 90, 90}));
  EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved,
                                             TouchPhase::Moved, TouchPhase::Ended}));
  EXPECT_TRUE(feed.Empty());
}

TEST_F(InputTest, TwoFingersInOrderUnlessMultiTouchIsOff) {
  feed.TouchBegin(7, {1, 1});
  feed.TouchBegin(2, {2, 2});
  engine.Tick(0.016f);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::touches()[0].fingerId, 7);
  EXPECT_EQ(Input::touches()[1].fingerId, 2);
  Input::SetMultiTouchEnabled(false);
  engine.Tick(0.016f);
  EXPECT_EQ(Input::touchCount(), 1);
}

}  // namespace
