/*
 * Sends each progression event three ways: to a bounded list in memory, to the log and to the
 * events file. The initialised flag is only reported, never consulted, so events sent before
 * Initialize() are recorded as well. The shared state has no lock, so calls belong on one thread.
 */
#include "platform/sdk/game_analytics.h"

#include "platform/core/engine.h"
#include "platform/core/recent.h"
#include "platform/core/log.h"
#include "platform/sdk/event_log.h"

namespace platform {
namespace {
struct State {
  bool initialized = false;
  std::vector<GAProgressionEvent> sent;
};
State& S() {
  static State state;
  return state;
}
const char* StatusName(GAProgressionStatus s) {
  switch (s) {
    case GAProgressionStatus::Start: return "Start";
    case GAProgressionStatus::Complete: return "Complete";
    case GAProgressionStatus::Fail: return "Fail";
    // Leaves the switch for the shared return, which also covers values outside the enum.
    case GAProgressionStatus::Undefined: break;
  }
  return "Undefined";
}
}  // namespace

void GameAnalytics::Initialize() {
  S().initialized = true;
  Log::Info("GameAnalytics: initialised");
}

bool GameAnalytics::IsInitialized() { return S().initialized; }

void GameAnalytics::NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                                        const std::string& progression02) {
  // Without an engine there is no game clock, and the event is stamped 0.
  const double time = Engine::HasCurrent() ? Engine::Current().clock().time : 0.0;
  PushRecent(S().sent, {status, progression01, progression02, time});
  Log::Info(std::string("GameAnalytics: progression ") + StatusName(status) + " " + progression01 + " " +
            progression02);
  EventLog::Append("gameanalytics", "progression",
                   {{"status", std::string(StatusName(status))}, {"progression01", progression01},
                    {"progression02", progression02}});
}

// A reference to the live list: later events and ClearSent() change it, so copy what must last.
const std::vector<GAProgressionEvent>& GameAnalytics::Sent() { return S().sent; }
void GameAnalytics::ClearSent() { S().sent.clear(); }

}  // namespace platform
