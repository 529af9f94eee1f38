// The three analytics back-ends: the app SDK's analytics, the social SDK's app events
// and the log. The first two write to the local events file (platform/sdk/event_log.h).
#pragma once

#include "analytics/i_analytic.h"

namespace ZTracking {

// Integers become 64-bit integer parameters, reals double ones (a single-precision 0.01
// arrives as 0.009999999776482582), texts text ones. Init starts the dependency check
// and fix without waiting for it.
class FirebaseAnalytic : public IAnalytic {
 public:
  void Init() override;
  void LogEvent(const std::string& eventName) override;
  void LogEvent(const std::string& eventName, const Parameters& parameters) override;
};

// App events with no value to sum and the parameters unchanged. Init does nothing: the
// SDK is initialised at start-up.
class FacebookAnalytic : public IAnalytic {
 public:
  void Init() override {}
  void LogEvent(const std::string& eventName) override;
  void LogEvent(const std::string& eventName, const Parameters& parameters) override;
};

// Tagged, coloured log lines ("Tracking: <color=green>name</color>", then one plain
// "Tracking: name : value" line per parameter).
class ConsoleLogAnalytic : public IAnalytic {
 public:
  void Init() override;
  void LogEvent(const std::string& eventName) override;
  void LogEvent(const std::string& eventName, const Parameters& parameters) override;
};

}  // namespace ZTracking
