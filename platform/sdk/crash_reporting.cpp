#include "platform/sdk/crash_reporting.h"

#include <atomic>

#include "platform/core/log.h"

namespace platform::CrashReporting {
namespace {
std::atomic<bool> initialized{false};
}

void Initialize() {
  initialized = true;
  Log::Info("CrashReporting: initialised (reports stay on this machine)");
}

bool IsInitialized() { return initialized; }

}  // namespace platform::CrashReporting
