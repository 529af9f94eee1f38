/*
 * Converts app events to the events file's parameter types and appends them in the caller's order.
 * Two process-wide atomic flags hold the outcome of the latest Init(). Only the failed flag stops
 * events, so those logged before any Init() are written too.
 */
#include "platform/sdk/facebook.h"

#include <atomic>

#include "platform/core/log.h"
#include "platform/sdk/event_log.h"
#include "platform/sdk/services_config.h"

namespace platform::Facebook {
namespace {
std::atomic<bool>& Initialized() {
  static std::atomic<bool> initialized{false};
  return initialized;
}
std::atomic<bool>& Failed() {
  static std::atomic<bool> failed{false};
  return failed;
}
}  // namespace

void Init() {
  if (sdk::ServicesConfig::Current().socialFails) {
    Failed() = true;
    // A failed start also takes back an earlier successful one.
    Initialized() = false;
    Log::Error("Facebook: could not start; its app events are dropped");
    return;
  }
  Failed() = false;
  Initialized() = true;
  Log::Info("Facebook: initialised");
}

bool IsInitialized() { return Initialized(); }

void LogAppEvent(const std::string& name, std::optional<float> valueToSum, const std::optional<Parameters>& parameters) {
  if (Failed()) return;  // an SDK that did not start sends nothing
  std::vector<EventLog::Parameter> params;
  if (valueToSum) params.push_back({"_valueToSum", static_cast<double>(*valueToSum)});
  if (parameters) {
    for (const auto& entry : *parameters) {
      const auto& key = entry.first;  // clang 14 lambdas cannot capture structured bindings
      std::visit(
          [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // The events file holds only 64-bit integers, doubles and strings, so smaller numbers
            // are widened first: the int 7 becomes a 64-bit 7, the float 0.5 a double 0.5.
            if constexpr (std::is_same_v<V, std::int32_t>) {
              params.push_back({key, static_cast<std::int64_t>(v)});
            } else if constexpr (std::is_same_v<V, float>) {
              params.push_back({key, static_cast<double>(v)});
            } else {
              params.push_back({key, v});
            }
          },
          entry.second);
    }
  }
  EventLog::Append("facebook", name, params);
}

}  // namespace platform::Facebook
