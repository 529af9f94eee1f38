/*
 * Drives tweens and sequences through an engine that is stepped by hand, and checks values,
 * callbacks and lifetimes after known amounts of time. A tween is made by a static call, set up by
 * chained calls, and then advanced by Tick or Run. With steps of an eighth of a second, the
 * expected positions can be worked out from elapsed time over duration. The ease curves are tested
 * by themselves first, without an engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween.h"

using namespace platform;

namespace {

// Steps of a power of two keep the sums exact.
constexpr float kStep = 0.125f;

class TweenTest : public ::testing::Test {
 protected:
  // The order of these members matters: obj is made by the engine and t refers into obj, so each
  // needs the one above it. Once obj is destroyed, t must not be used.
  Engine engine;
  GameObject* obj = engine.CreateObject("obj");
  Transform& t = obj->transform();
  float x() const { return obj->transform().localPosition().x; }
};

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  // The loop takes InOutBounce as the last curve; one added after it in the enum would not be
  // tested.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    const Ease e = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(EaseName(e)));
    EXPECT_FLOAT_EQ(Evaluate(e, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Evaluate(e, 1.0f), 1.0f);
    // Names must convert back to the same curve, so two curves cannot share a name.
    EXPECT_EQ(EaseFromName(EaseName(e)), e);
  }
}

TEST(EaseTest, BackCurvesOvershootAndQuadIsTheDefault) {
  float highest = 0, lowest = 0;
  // Samples the inside of the curve in hundredths. OutBack rises about a tenth above 1 before it
  // settles, and InBack dips as far below 0 before it climbs.
  for (int i = 1; i < 100; ++i) {
    highest = std::max(highest, Evaluate(Ease::OutBack, i / 100.0f));
    lowest = std::min(lowest, Evaluate(Ease::InBack, i / 100.0f));
  }
  EXPECT_NEAR(highest, 1.1f, 0.01f);
  EXPECT_NEAR(lowest, -0.1f, 0.01f);
  // OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75; InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125.
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.25f), 0.125f);

  LogCapture log;
  // An unknown name gives the default curve and a log line that quotes the name, rather than
  // failing.
  EXPECT_EQ(EaseFromName("Wobbly"), kDefaultEase);
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
  EXPECT_TRUE(log.Contains("Wobbly"));
}

TEST_F(TweenTest, MovesWithTheFrameAndCompletesOnce) {
  int completions = 0;
  Tweens::LocalMoveX(t, 1.0f, 0.5f).SetEase("Linear").OnComplete([&] { ++completions; });
  engine.Tick(kStep);  // made before the tween step: advances in this frame
  EXPECT_FLOAT_EQ(x(), 0.25f);
  // Three steps make 0.375 of 0.5 s, so x is 0.75 and the end has not been reached.
  engine.Run(2, kStep);
  EXPECT_FLOAT_EQ(x(), 0.75f);
  EXPECT_EQ(completions, 0);
  // Runs to 0.75 s, past the end at 0.5: x stays at the target, the callback is not repeated and
  // the tween leaves the active count.
  engine.Run(3, kStep);
  EXPECT_FLOAT_EQ(x(), 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, StartValueIsReadAfterTheDelay) {
  Tween tw = Tweens::LocalMoveX(t, 2.0f, 0.25f).SetEase(Ease::Linear).SetDelay(0.25f);
  engine.Tick(kStep);
  t.SetLocalPosition({1, 0, 0});  // moved while the tween still waits
  engine.Tick(kStep);             // delay over, start read here: still 1
  EXPECT_FLOAT_EQ(x(), 1.0f);
  // Half way from 1 to 2. A start read when the tween was made would have been 0 and given 1.0
  // here. Elapsed leaves out the delay.
  engine.Tick(kStep);
  EXPECT_FLOAT_EQ(x(), 1.5f);
  EXPECT_FLOAT_EQ(tw.Elapsed(), 0.125f);
}

TEST_F(TweenTest, SequencePlaysPartsIntervalsAndCallbacksInTimelineOrder) {
  std::vector<std::string> seen;
  double callbackAt = -1;
  Sequence s = Tweens::NewSequence();
  // The timeline: the move runs from 0 to 0.25, the joined scale starts with it and runs to 0.5,
  // the interval lasts to 0.75, the callback sits there, and the move back fills 0.75 to 1.0.
  s.Append(Tweens::LocalMoveX(t, 1.0f, 0.25f).SetEase(Ease::Linear))
      .Join(Tweens::Scale(t, 2.0f, 0.5f).SetEase(Ease::Linear))
      .AppendInterval(0.25f)
      .AppendCallback([&] { callbackAt = engine.clock().time; })
      .Append(Tweens::LocalMoveX(t, 0.0f, 0.25f).SetEase(Ease::Linear));
  s.OnComplete([&] { seen.push_back("done at " + std::to_string(engine.clock().time)); });
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);  // the join runs to 0.5, the interval to 0.75

  engine.Run(2, kStep);  // 0.25: first move done, scale half way
  EXPECT_FLOAT_EQ(x(), 1.0f);
  EXPECT_FLOAT_EQ(t.localScale().x, 1.5f);
  engine.Run(4, kStep);  // 0.75
  EXPECT_DOUBLE_EQ(callbackAt, 0.75);
  EXPECT_FLOAT_EQ(x(), 1.0f);
  // At 0.875 s the last move is half way from 1 back to 0.
  engine.Run(1, kStep);
  EXPECT_FLOAT_EQ(x(), 0.5f);
  engine.Run(1, kStep);
  EXPECT_FLOAT_EQ(x(), 0.0f);
  EXPECT_EQ(seen, (std::vector<std::string>{"done at " + std::to_string(1.0)}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, ThePartThatEndsASequenceCompletesWhateverTheRounding) {
  // 1.0f + 0.3f - 1.0f falls a hair short of 0.3f: the part still ends with its sequence.
  int partDone = 0;
  Sequence s = Tweens::NewSequence();
  s.AppendInterval(1.0f).Append(Tweens::LocalMoveX(t, 2.0f, 0.3f).OnComplete([&] { ++partDone; }));
  // 90 steps are 11.25 s, far beyond the 1.3 s the sequence lasts, so a part left unfinished would
  // stay so.
  engine.Run(90, kStep);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(partDone, 1);
  EXPECT_FLOAT_EQ(x(), 2.0f);
}

TEST_F(TweenTest, EndlessSequenceRestartsFromTheFirstStartValues) {
  int calls = 0;
  Sequence s = Tweens::NewSequence();
  s.AppendCallback([&] { ++calls; })
      .Append(Tweens::LocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear))
      .Append(Tweens::LocalMoveX(t, 3.0f, 0.5f).SetEase(Ease::Linear));
  // A negative count repeats without end.
  s.SetLoops(-1);
  engine.Run(6, kStep);  // 0.75: the second part, from 1 towards 3
  EXPECT_FLOAT_EQ(x(), 2.0f);
  // Had the first part read its start again, it would have set out from 3 and stood at 2 here. The
  // leading callback runs once in each loop, hence two calls.
  engine.Run(4, kStep);  // 1.25: second loop, first part again from 0
  EXPECT_FLOAT_EQ(x(), 0.5f);
  EXPECT_EQ(calls, 2);
  // 90 steps in all are 11.25 s, which is 11 whole loops of one second and part of a twelfth.
  engine.Run(80, kStep);
  EXPECT_TRUE(s.IsActive());
  EXPECT_EQ(s.CompletedLoops(), 11);
}

TEST_F(TweenTest, RestartAndYoyoLoopsOfASingleTween) {
  GameObject* other = engine.CreateObject("other");
  Tweens::LocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(3);
  Tweens::LocalMoveX(other->transform(), 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  // Both stand at 0.5 but are heading opposite ways: the restarting tween is half way through its
  // second run from 0, the yoyo half way back from 1.
  engine.Run(6, kStep);  // 0.75
  EXPECT_FLOAT_EQ(x(), 0.5f);
  EXPECT_FLOAT_EQ(other->transform().localPosition().x, 0.5f);
  engine.Run(2, kStep);  // 1.0: the yoyo is back home and done
  EXPECT_FLOAT_EQ(other->transform().localPosition().x, 0.0f);
  // 2.0 s in all, past the third run's end at 1.5. A restarting tween rests at its target, not at
  // its start.
  engine.Run(8, kStep);
  EXPECT_FLOAT_EQ(x(), 1.0f);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillStopsWhereItStandsOrCompletes) {
  int completions = 0;
  GameObject* other = engine.CreateObject("other");
  Tween a = Tweens::LocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  Tween b = Tweens::LocalMoveX(other->transform(), 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  engine.Run(2, kStep);
  // A plain Kill leaves x at the 0.25 reached so far and skips OnComplete. Kill(true) jumps to the
  // target and runs it, so the shared counter ends at 1.
  a.Kill();
  b.Kill(true);
  engine.Run(4, kStep);
  EXPECT_FLOAT_EQ(x(), 0.25f);
  EXPECT_FLOAT_EQ(other->transform().localPosition().x, 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(a.IsComplete());
  EXPECT_TRUE(b.IsComplete());
}

TEST_F(TweenTest, KillingASequenceWithCompletionRunsItsRemainingCallbacks) {
  std::vector<int> calls;
  Sequence s = Tweens::NewSequence();
  s.AppendInterval(1.0f).AppendCallback([&] { calls.push_back(1); }).Append(Tweens::LocalMoveX(t, 4.0f, 1.0f));
  engine.Tick(kStep);
  // Only 0.125 of 2 s has passed. The callback still ahead runs and the last part lands on its
  // target inside this call, as no further frame is run before the checks.
  s.Kill(true);
  EXPECT_EQ(calls, std::vector<int>{1});
  EXPECT_FLOAT_EQ(x(), 4.0f);
}

TEST_F(TweenTest, RealTimeTweensIgnoreTheTimeScale) {
  GameObject* other = engine.CreateObject("other");
  Tweens::LocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
  Tweens::LocalMoveX(other->transform(), 1.0f, 0.5f).SetEase(Ease::Linear);
  bool called = false;
  Tweens::DelayedCall(0.25f, [&] { called = true; }).SetUpdate(true);
  // At scale 0 game time stands still, so only what was set with SetUpdate(true) can advance: the
  // first move and the delayed call.
  engine.SetTimeScale(0.0f);
  engine.Run(2, kStep);
  EXPECT_FLOAT_EQ(x(), 0.5f);
  EXPECT_FLOAT_EQ(other->transform().localPosition().x, 0.0f);
  EXPECT_TRUE(called);
}

TEST_F(TweenTest, DelayedCallWaitsGameTime) {
  int calls = 0;
  Tweens::DelayedCall(0.5f, [&] { ++calls; });
  // Three steps are 0.375 s, short of the delay; the fourth reaches 0.5 exactly.
  engine.Run(3, kStep);
  EXPECT_EQ(calls, 0);
  engine.Run(1, kStep);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, ATweenDiesWithItsTarget) {
  int completions = 0, updates = 0, sequenceParts = 0;
  auto* renderer = obj->AddComponent<MeshRenderer>("cube");
  // Holding the material here keeps it readable after the renderer has gone with its object.
  std::shared_ptr<Material> material = renderer->material();
  Tween move = Tweens::LocalMoveX(t, 1.0f, 1.0f).OnComplete([&] { ++completions; }).OnUpdate([&] { ++updates; });
  Tween fade = Tweens::Fade(*renderer, "_Alpha", 0.0f, 1.0f);
  // A sequence without a target of its own skips a part whose target is gone.
  Sequence s = Tweens::NewSequence();
  s.Append(Tweens::Scale(t, 3.0f, 0.5f)).AppendCallback([&] { ++sequenceParts; });
  engine.Tick(kStep);
  engine.Destroy(obj);  // gone at the end of this frame; until then it still tweens
  engine.Tick(kStep);
  // Taken after the frame in which the object still tweens, so any later change would come from a
  // tween that outlived its target.
  const int updatesBefore = updates;
  const float alphaBefore = material->GetFloat("_Alpha");
  engine.Run(10, kStep);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fade.IsActive());
  EXPECT_EQ(updates, updatesBefore);
  EXPECT_EQ(completions, 0);
  EXPECT_FLOAT_EQ(material->GetFloat("_Alpha"), alphaBefore);
  // The skipped part keeps its place in the timeline: the callback after it still runs and the
  // sequence still completes.
  EXPECT_EQ(sequenceParts, 1);
  EXPECT_TRUE(s.IsComplete());
}

TEST_F(TweenTest, MaterialAndFloatTweens) {
  auto* renderer = obj->AddComponent<MeshRenderer>("cube");
  renderer->material()->SetFloat("_Alpha", 0.0f);
  float value = -1;
  // One step is half of 0.25 s. The named fade goes from 0 to 0.5, the unnamed one moves the
  // material's alpha() from 1 to 0.75 on its way to 0.5, and the float passes 15.
  Tweens::Fade(*renderer, "_Alpha", 1.0f, 0.25f).SetEase(Ease::Linear);
  Tweens::Fade(*renderer, 0.5f, 0.25f).SetEase(Ease::Linear);
  Tweens::Float(10.0f, 20.0f, 0.25f, [&](float v) { value = v; }).SetEase(Ease::Linear);
  engine.Tick(kStep);
  EXPECT_FLOAT_EQ(renderer->material()->GetFloat("_Alpha"), 0.5f);
  EXPECT_FLOAT_EQ(renderer->material()->alpha(), 0.75f);
  EXPECT_FLOAT_EQ(value, 15.0f);
}

TEST_F(TweenTest, ARoutineCanWaitForATween) {
  Tween tw = Tweens::LocalMoveX(t, 1.0f, 0.25f);
  bool after = false;
  // The tween and the flag are passed as arguments because a coroutine keeps its parameters in its
  // own frame. Captures would live in the temporary lambda, which is gone before the routine
  // resumes.
  obj->StartCoroutine([](Tween w, bool& flag) -> Routine {
    co_yield Tweens::WaitFor(w);
    flag = true;
  }(tw, after));
  engine.Run(2, kStep);
  EXPECT_FALSE(tw.IsActive());
  // The tween ends on the second step; one more frame leaves the waiting routine time to resume.
  engine.Run(1, kStep);
  EXPECT_TRUE(after);
}

}  // namespace
