/*
 * Puts a save-delaying component on a simulated clock and counts how often its Save callback
 * fires. The fixture creates the component on an engine object, points the callback at a counter
 * and moves time on in quarter-second frames. Tests request saves, let time pass or raise pause
 * and quit notices, then compare the counter. Those notices are static platform calls, so the
 * component has to be listening for them itself.
 */
#include "storage/delay_saver.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace ZUserData {
namespace {

constexpr float kStep = 0.25f;  // exact in binary, so frame times add up to whole seconds
// Must stay the reciprocal of kStep, or RunSeconds would cover the wrong span of time.
constexpr int kFramesPerSecond = 4;

class DelaySaverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _saver = _engine.CreateObject("DelaySaver")->AddComponent<DelaySaver>();
    _saver->Save = [this] { ++_saves; };
  }
  // The cast drops any part of a frame: 9.75 s gives 39 frames and 0.25 s gives one.
  void RunSeconds(float seconds) { _engine.Run(static_cast<int>(seconds * kFramesPerSecond), kStep); }

  platform::Engine _engine;
  DelaySaver* _saver = nullptr;
  int _saves = 0;
};

TEST_F(DelaySaverTest, BurstSavesOnceThirtySecondsAfterTheFirstRequest) {
  _saver->DelaySave();
  RunSeconds(10);
  _saver->DelaySave();
  RunSeconds(10);
  _saver->DelaySave();
  // Brings the clock to 29.75 s after the first request, so the next single frame is the one that
  // reaches thirty. Had the request at 20 s restarted the wait, the save would come only at 50 s.
  RunSeconds(9.75f);
  EXPECT_EQ(_saves, 0);
  RunSeconds(0.25f);
  EXPECT_EQ(_saves, 1);
  RunSeconds(60);
  EXPECT_EQ(_saves, 1);
  EXPECT_FALSE(_saver->IsSaveScheduled());
}

TEST_F(DelaySaverTest, WaitsRealTimeSoAStoppedGameClockStillSaves) {
  _engine.SetTimeScale(0);
  _saver->DelaySave();
  RunSeconds(30);
  EXPECT_EQ(_saves, 1);
}

TEST_F(DelaySaverTest, PauseAndQuitSaveAtOnceAndDropTheScheduledSave) {
  const struct {
    const char* what;
    std::function<void()> notify;
    int savesAtOnce;
  } cases[] = {
      {"pause", [] { platform::Application::NotifyPause(true); }, 1},
      {"resume", [] { platform::Application::NotifyPause(false); }, 0},
      {"quit", [] { platform::Application::NotifyQuit(); }, 1},
  };
  for (const auto& c : cases) {
    _saves = 0;
    _saver->DelaySave();
    RunSeconds(5);
    c.notify();
    EXPECT_EQ(_saves, c.savesAtOnce) << c.what;
    // Ends 35 s after the request, past its thirty-second mark, so a scheduled save left behind by
    // pause or quit would show as a second count.
    RunSeconds(30);
    EXPECT_EQ(_saves, 1) << c.what;  // a resume leaves the scheduled save in place
  }
}

TEST_F(DelaySaverTest, CancelledSaveNeverRuns) {
  _saver->DelaySave();
  _saver->CancelCurrentDelaySaveIfAny();
  RunSeconds(40);
  EXPECT_EQ(_saves, 0);
  _saver->DelaySave();  // a new burst may start after a cancel
  RunSeconds(30);
  EXPECT_EQ(_saves, 1);
}

TEST_F(DelaySaverTest, SurvivesSceneChanges) { EXPECT_EQ(_saver->gameObject().sceneHandle(), 0); }

TEST_F(DelaySaverTest, DestroyedSaverNoLongerListens) {
  // From here _saver dangles, so the test may only use the static notices and its own counter.
  _engine.DestroyImmediate(&_saver->gameObject());
  platform::Application::NotifyPause(true);
  platform::Application::NotifyQuit();
  EXPECT_EQ(_saves, 0);
}

TEST_F(DelaySaverTest, FailingSaveIsLoggedAndTheAppCarriesOn) {
  // The exception has to be caught on the component's side of the notice, with its message kept
  // for the log.
  _saver->Save = [] { throw std::runtime_error("disk full"); };
  platform::LogCapture log;
  EXPECT_NO_THROW(platform::Application::NotifyQuit());
  EXPECT_TRUE(log.Contains("disk full"));
}

}  // namespace
}  // namespace ZUserData
