/*
 * Queues touch, mouse and key events on the shared input feed, ticks an engine and checks what the
 * static Input queries then report. Each Tick takes the events that are due and builds one
 * snapshot from them; the optional last argument of a feed call says how many ticks later the
 * event is due. A release queued together with its press is held back one tick, so that neither is
 * lost to a reader that looks once per frame. Pointer ownership and gesture numbers are checked on
 * the same snapshots, since both last as long as a gesture does.
 */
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
  // Nothing is queued for frame 2, yet the finger still counts as a touch, Stationary with no
  // delta. The move gives {10, 40} - {10, 10} = {0, 30}; the end lies where the move stopped, so
  // its delta is zero again.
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
  // Ended is reported in exactly one snapshot; the next one no longer has the touch.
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
  // The end brings its own position along, although no move from y 5 to y 25 was queued.
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(5, 25));
}

TEST_F(InputTest, MouseFlagsLastOneSnapshot) {
  feed.MouseDown({100, 200});
  feed.MouseUp({130, 200});  // same frame: the release waits a snapshot
  engine.Tick(0.016f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  // The position waits with the release: 130 must not show while the button still counts as
  // pressed at 100.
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
  // Drag queues the whole gesture and returns the ticks it needs: one begin, 3 moves of 90 / 3 =
  // 30 each and an end at the last position, so 5.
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
  // Nothing may be left after exactly that many ticks, or a caller that trusts the count would
  // leave events for whoever ticks next.
  EXPECT_TRUE(feed.Empty());
}

TEST_F(InputTest, TwoFingersInOrderUnlessMultiTouchIsOff) {
  feed.TouchBegin(7, {1, 1});
  feed.TouchBegin(2, {2, 2});
  engine.Tick(0.016f);
  ASSERT_EQ(Input::touchCount(), 2);
  // Touches keep the order in which they began, not the order of their ids.
  EXPECT_EQ(Input::touches()[0].fingerId, 7);
  EXPECT_EQ(Input::touches()[1].fingerId, 2);
  // Switched off while both fingers are down: the next snapshot already reports a single touch.
  Input::SetMultiTouchEnabled(false);
  engine.Tick(0.016f);
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTest, KeysPressHoldAndRelease) {
  feed.KeyDown(Key::W);
  feed.KeyUp(Key::W);  // same frame: the release waits a snapshot
  feed.KeyDown(Key::Escape, 1);
  feed.KeyDown(Key::Escape, 2);  // a repeat while held is no new press
  feed.KeyUp(Key::Escape, 3);
  struct Expected {
    Key key;
    bool down, held, up;
  };
  // One row per snapshot. Down comes together with held, up comes when held is already false.
  // Escape is pressed in frame 1, held through the repeat in frame 2 and released in frame 3.
  const std::vector<std::vector<Expected>> frames = {
      {{Key::W, true, true, false}, {Key::Escape, false, false, false}},
      {{Key::W, false, false, true}, {Key::Escape, true, true, false}},
      {{Key::W, false, false, false}, {Key::Escape, false, true, false}},
      {{Key::Escape, false, false, true}, {Key::A, false, false, false}},
      {{Key::Escape, false, false, false}},
  };
  for (std::size_t i = 0; i < frames.size(); ++i) {
    engine.Tick(0.016f);
    for (const Expected& e : frames[i]) {
      SCOPED_TRACE(testing::Message() << "frame " << i << " key " << static_cast<int>(e.key));
      EXPECT_EQ(Input::GetKeyDown(e.key), e.down);
      EXPECT_EQ(Input::GetKey(e.key), e.held);
      EXPECT_EQ(Input::GetKeyUp(e.key), e.up);
    }
  }
}

TEST_F(InputTest, AKeyWaitingForTheNextSnapshotHoldsBackOnlyItsOwnEvents) {
  feed.KeyDown(Key::Up);
  feed.KeyUp(Key::Up);
  feed.KeyDown(Key::Up);  // must follow the release, not be lost before it
  // Left has no earlier event waiting, so it enters the first snapshot although it was queued
  // behind two Up events that cannot.
  feed.KeyDown(Key::Left);
  engine.Tick(0.016f);
  EXPECT_TRUE(Input::GetKeyDown(Key::Up));
  EXPECT_TRUE(Input::GetKeyDown(Key::Left));
  engine.Tick(0.016f);
  EXPECT_TRUE(Input::GetKeyUp(Key::Up));
  EXPECT_FALSE(Input::GetKey(Key::Up));
  engine.Tick(0.016f);
  // Down, up and down again on one key take three snapshots, one change in each.
  EXPECT_TRUE(Input::GetKeyDown(Key::Up));
  EXPECT_TRUE(Input::GetKey(Key::Left));
}

TEST_F(InputTest, APointerIsTakenByOneOwnerUntilItsGestureEnds) {
  // Owners are told apart by address alone; the two ints only supply two different addresses.
  const int a = 0, b = 0;
  const void* first = &a;
  const void* second = &b;
  EXPECT_FALSE(Input::TakePointer(2, first));  // no such finger yet
  feed.TouchBegin(2, {1, 1});
  feed.TouchEnd(2, {1, 1}, 1);
  feed.TouchBegin(2, {5, 5}, 2);  // the same id again, right after
  engine.Tick(0.016f);
  // A null owner is refused even with the finger down, and the refusal leaves the pointer free for
  // the next call.
  EXPECT_FALSE(Input::TakePointer(2, nullptr));
  EXPECT_TRUE(Input::TakePointer(2, first));
  EXPECT_TRUE(Input::TakePointer(2, first));  // asking again is harmless
  EXPECT_FALSE(Input::TakePointer(2, second));
  EXPECT_EQ(Input::PointerOwner(2), first);
  EXPECT_FALSE(Input::IsPointerTaken(3));
  EXPECT_FALSE(Input::IsPointerTaken(Input::kMousePointerId));
  EXPECT_EQ(Input::touchCount(), 1);  // a taken touch is still reported

  engine.Tick(0.016f);  // ends: still taken in the snapshot where it ends
  ASSERT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::PointerOwner(2), first);

  engine.Tick(0.016f);  // a new gesture with the same id starts free
  ASSERT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_FALSE(Input::IsPointerTaken(2));
  // The first owner's claim ended with its gesture, so it does not block another owner on the same
  // id.
  EXPECT_TRUE(Input::TakePointer(2, second));
}

TEST_F(InputTest, TheMouseIsItsOwnPointer) {
  int owner = 0;
  EXPECT_FALSE(Input::TakePointer(Input::kMousePointerId, &owner));  // no button held
  // The mouse goes down, up and down in frames 0, 1 and 2 while finger 0 stays down beside it, so
  // button 0 and finger 0 are live at once and must not share a claim.
  feed.MouseDown({10, 10});
  feed.TouchBegin(0, {50, 50});
  feed.MouseUp({10, 10}, 0, 1);
  feed.MouseDown({20, 20}, 0, 2);
  engine.Tick(0.016f);
  EXPECT_TRUE(Input::TakePointer(Input::kMousePointerId, &owner));
  EXPECT_FALSE(Input::IsPointerTaken(0));  // finger 0 is another pointer
  engine.Tick(0.016f);
  ASSERT_TRUE(Input::GetMouseButtonUp(0));
  // No button is held any more, but the claim lasts through the release snapshot, so code that
  // reacts to the release can still see the owner.
  EXPECT_TRUE(Input::IsPointerTaken(Input::kMousePointerId));
  engine.Tick(0.016f);  // the next press is a new gesture
  ASSERT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::IsPointerTaken(Input::kMousePointerId));
  EXPECT_TRUE(Input::TakePointer(0, &owner));
  EXPECT_FALSE(Input::IsPointerTaken(Input::kMousePointerId));
}

TEST_F(InputTest, EveryGestureKeepsItsStartAndANumberOfItsOwn) {
  feed.TouchBegin(2, {1, 1});
  feed.TouchMove(2, {9, 1}, 1);
  feed.TouchEnd(2, {9, 1}, 2);
  feed.TouchBegin(2, {5, 5}, 3);  // the same finger id again
  feed.MouseDown({30, 40}, 0, 3);
  engine.Tick(0.25f);
  // A copy, because the later ticks change what GetTouch(0) reports and this gesture's number is
  // compared again below.
  const Touch first = Input::GetTouch(0);
  EXPECT_EQ(first.startPosition, glm::vec2(1, 1));
  // The start time is the clock after the tick that delivers the begin: 0.25 for the first tick, 4
  // * 0.25 = 1.0 for the fourth.
  EXPECT_DOUBLE_EQ(first.startTime, 0.25);
  EXPECT_GT(first.gesture, 0u);
  engine.Tick(0.25f);
  engine.Tick(0.25f);
  ASSERT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).startPosition, glm::vec2(1, 1));  // moved and lifted: the start stays
  EXPECT_DOUBLE_EQ(Input::GetTouch(0).startTime, 0.25);
  EXPECT_EQ(Input::GetTouch(0).gesture, first.gesture);
  engine.Tick(0.25f);
  const Touch second = Input::GetTouch(0);
  EXPECT_EQ(second.startPosition, glm::vec2(5, 5));
  EXPECT_DOUBLE_EQ(second.startTime, 1.0);
  EXPECT_NE(second.gesture, first.gesture);
  EXPECT_EQ(Input::mousePressPosition(), glm::vec2(30, 40));
  EXPECT_DOUBLE_EQ(Input::mousePressTime(), 1.0);
  // Mouse presses and touches get different numbers even when they begin in the same snapshot.
  EXPECT_NE(Input::mousePressGesture(), second.gesture);
  EXPECT_NE(Input::mousePressGesture(), first.gesture);
}

}  // namespace
