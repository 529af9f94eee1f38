/*
 * Runs coroutine tasks on a real Engine and steps its frames by hand, so the tests decide exactly
 * when a routine resumes. The small routines at the top give the ways a task can end: by an
 * exception, by running out, or by yielding a value of the wanted type. The tests then read the
 * outcome through the result object, check frame delays and the shared runner's host object, and
 * compare captured log lines with their expected text.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "util/task.h"

using namespace platform;

namespace {

Routine FailsInSecondStep() {
  co_yield WaitForNextFrame{};
  throw std::runtime_error("second step");
}

Routine OnlyWaits() {
  co_yield WaitForNextFrame{};
  co_yield WaitForSeconds{0.1f};
  co_yield std::string("not an int");  // a value of another type is waited past
}

// ranPast is held by reference, so the caller's flag must outlive the routine.
Routine YieldsIntThenMore(bool& ranPast) {
  co_yield WaitForNextFrame{};
  co_yield 42;
  ranPast = true;
}

TEST(ResultTask, ErrorInSecondStepEndsTheWaitAndValueRaisesIt) {
  Engine engine;
  GameObject* owner = engine.CreateObject("owner");
  auto result = ZTask::TaskExtensions::StartTask<int>(*owner, FailsInSecondStep());
  bool waiterResumed = false;
  // The lambda captures nothing and takes parameters instead: those are kept in the coroutine's
  // frame, while captures would die with the temporary lambda.
  owner->StartCoroutine([](Coroutine wait, bool& resumed) -> Routine {
    co_yield wait;
    resumed = true;
  }(result->coroutine, waiterResumed));
  EXPECT_FALSE(result->coroutine.IsDone());
  engine.Tick(0.016f);
  EXPECT_TRUE(result->coroutine.IsDone());
  EXPECT_TRUE(waiterResumed);
  EXPECT_THROW(
      {
        try {
          result->Value();
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "second step");
          // Rethrown so that EXPECT_THROW still sees the exception after its message was checked.
          throw;
        }
      },
      std::runtime_error);
}

TEST(ResultTask, WaitsOnlyGiveTheDefaultAndAValueOfTypeTEndsTheTask) {
  Engine engine;
  GameObject* owner = engine.CreateObject("owner");
  auto waits = ZTask::TaskExtensions::StartTask<int>(*owner, OnlyWaits());
  bool ranPast = false;
  auto valued = ZTask::TaskExtensions::StartTask<int>(*owner, YieldsIntThenMore(ranPast));
  engine.Run(10, 0.05f);
  EXPECT_TRUE(waits->coroutine.IsDone());
  EXPECT_EQ(waits->Value(), 0);
  EXPECT_EQ(valued->Value(), 42);
  EXPECT_FALSE(ranPast);
}

TEST(TaskManager, DoNextFrameRunsAfterTheGivenFrames) {
  Engine engine;
  struct Case {
    int yieldCount;
    std::uint64_t expectedFrame;  // frames after the call; 0 = inside the call
  };
  for (const Case c : {Case{0, 0}, Case{-3, 0}, Case{1, 1}, Case{2, 2}}) {
    const std::uint64_t start = Time::frameCount();
    // A value no case expects, so an action that didn't run fails the comparison.
    std::uint64_t ranAt = ~0ull;
    ZTask::TaskManager::DoNextFrame([&] { ranAt = Time::frameCount() - start; }, c.yieldCount);
    // Three ticks outlast the longest delay of 2, so the action has run before the locals it
    // refers to go out of scope.
    for (int i = 0; i < 3; ++i) engine.Tick(0.016f);
    EXPECT_EQ(ranAt, c.expectedFrame) << c.yieldCount;
  }
}

TEST(TaskRunner, HostSurvivesSceneChangesAndRefusesWhenDisabled) {
  Engine engine;
  SceneManager::Register("TaskTestScene", [](const Scene&) {});
  GameObject* host = ZTask::TaskRunner::Instance().hostObject();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->name(), "_TaskRunner");
  SceneManager::LoadSceneAsync("TaskTestScene");
  engine.Tick(0.016f);
  EXPECT_EQ(ZTask::TaskRunner::Instance().hostObject(), host);

  host->SetActive(false);
  EXPECT_TRUE(ZTask::TaskRunner::Instance().Run(EmptyRoutine()).has_value());
  EXPECT_TRUE(host->activeSelf());  // running a task wakes the host
  // Disabling the component differs from deactivating its object: Run turns the object back on but
  // refuses when the component is off.
  host->GetComponent<ZTask::TaskRunnerHost>()->SetEnabled(false);
  EXPECT_FALSE(ZTask::TaskRunner::Instance().Run(EmptyRoutine()).has_value());
}

TEST(LogColor, WritesTheFourLineForms) {
  LogCapture log;
  ZLog::LogColor tracking("Tracking");
  tracking.Log("a");
  tracking.LogGreen("b");
  tracking.LogYellow("x");
  tracking.LogRed("c");
  // ASSERT stops the test here, since the lines below index the four entries.
  ASSERT_EQ(log.Lines().size(), 4u);
  EXPECT_EQ(log.Lines()[0].text, "Tracking: a");
  EXPECT_EQ(log.Lines()[1].text, "Tracking: <color=green>b</color>");
  EXPECT_EQ(log.Lines()[2].text, "Tracking: <color=yellow>x</color>");
  EXPECT_EQ(log.Lines()[3].text, "Tracking: <color=red>c</color>");
}

}  // namespace
