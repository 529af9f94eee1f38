// Fans every event out to its back-ends, in the order they were added. The list is
// fixed once Init has run, so events may then come from any thread (the ad events
// arrive on the ads network's thread) without a lock.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "analytics/i_analytic.h"

namespace ZTracking {

class TrackingHelper {
 public:
  // Raises Utils::InvalidOperationError after Init; the same back-end is added once.
  void AddAnalytic(std::shared_ptr<IAnalytic> analytic);
  // Once only: every back-end's Init, in order.
  void Init();
  bool HasInit() const { return _hasInit; }
  // Raise Utils::InvalidOperationError before Init.
  void LogEvent(const std::string& eventName);
  void LogEvent(const std::string& eventName, const Parameters& parameters);

 private:
  std::atomic<bool> _hasInit{false};
  std::vector<std::shared_ptr<IAnalytic>> _analytics;
};

}  // namespace ZTracking
