/*
 * Drives animation tracks with fixed time steps and checks which animation is current, what is
 * still queued and what has been played. The state is advanced either by engine frames through the
 * component or by calling Update directly, without an engine. Unknown animation and skin names
 * must be logged.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/sdk/skeleton.h"

using namespace platform;

namespace {

std::shared_ptr<SkeletonData> Data() {
  auto d = std::make_shared<SkeletonData>();
  d->name = "splash";
  d->skins = {"Red", "Blue"};
  d->animations = {{"Start", 0.5f}, {"End", 0.25f}, {"Idle", 1.0f}};
  return d;
}

// A delay of 0 waits for the end of the animation before; a positive one counts from that
// animation's start. So End begins at 0.5 s and Idle at 0.5 + 0.125 = 0.625 s, cutting End short.
// Steps of 0.125 s are exact in binary, so the changes fall right on a frame.
TEST(SkeletonTest, AddedAnimationsQueueAfterWhatTheTrackHolds) {
  Engine engine;
  auto* skel = engine.CreateObject("fx")->AddComponent<SkeletonAnimation>(Data());
  AnimationState& state = skel->state();
  state.AddAnimation(0, "Start", false, 0);  // empty track: plays at once
  state.AddAnimation(0, "End", false, 0);    // right after Start's 0.5 s
  state.AddAnimation(0, "Idle", true, 0.125f);  // 0.125 s into End
  EXPECT_EQ(state.GetCurrent(0)->animation, "Start");
  ASSERT_EQ(state.Queued(0).size(), 2u);

  engine.Run(3, 0.125f);
  EXPECT_EQ(state.GetCurrent(0)->animation, "Start");
  engine.Run(1, 0.125f);  // 0.5
  EXPECT_EQ(state.GetCurrent(0)->animation, "End");
  engine.Run(1, 0.125f);
  EXPECT_EQ(state.GetCurrent(0)->animation, "Idle");
  EXPECT_FLOAT_EQ(state.GetCurrent(0)->trackTime, 0.0f);
  EXPECT_EQ(state.played(), (std::vector<std::string>{"0:Start", "0:End", "0:Idle"}));
  EXPECT_GE(state.applyCount(), 5);
}

TEST(SkeletonTest, SetAnimationReplacesAndAFinishedOneStaysComplete) {
  AnimationState state(Data());
  int completions = 0;
  state.completed() += [&](const TrackEntry&) { ++completions; };
  state.AddAnimation(1, "Idle", false, 0);
  state.AddAnimation(1, "End", false, 0);
  // Takes over at once and drops what was queued. The 0.75 s below runs past Start's 0.5 s, yet it
  // completes only once and stays current.
  state.SetAnimation(1, "Start", false);
  EXPECT_TRUE(state.Queued(1).empty());
  state.Update(0.75f);
  ASSERT_NE(state.GetCurrent(1), nullptr);
  EXPECT_EQ(state.GetCurrent(1)->animation, "Start");
  EXPECT_TRUE(state.GetCurrent(1)->IsComplete());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(state.GetCurrent(0), nullptr);

  LogCapture log;
  // An unknown name returns null and leaves the track as it was.
  EXPECT_EQ(state.SetAnimation(1, "Nope", false), nullptr);
  EXPECT_TRUE(log.Contains("Nope"));
  EXPECT_EQ(state.GetCurrent(1)->animation, "Start");
}

TEST(SkeletonTest, SkinAndSetupPose) {
  Engine engine;
  auto* skel = engine.CreateObject("fx")->AddComponent<SkeletonAnimation>(Data());
  skel->SetSkin("Blue");
  skel->SetToSetupPose();
  EXPECT_EQ(skel->skinName(), "Blue");
  EXPECT_EQ(skel->setupPoseCount(), 1);
  LogCapture log;
  skel->SetSkin("Plaid");
  EXPECT_TRUE(log.Contains("Plaid"));
}

}  // namespace
