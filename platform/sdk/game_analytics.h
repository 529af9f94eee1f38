// Stand-in for the progression-analytics SDK: keeps every event it is sent, writes a
// log line and an events-file line (event_log.h, sdk "gameanalytics") for each, and
// lets tests read them back.
#pragma once

#include <string>
#include <vector>

namespace platform {

enum class GAProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

struct GAProgressionEvent {
  GAProgressionStatus status;
  std::string progression01;
  std::string progression02;
  double time;  // game time when sent, seconds
};

class GameAnalytics {
 public:
  static void Initialize();
  static bool IsInitialized();
  static void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                                  const std::string& progression02);

  // What was sent so far in this process, the last few hundred (tests).
  static const std::vector<GAProgressionEvent>& Sent();
  static void ClearSent();
};

}  // namespace platform
