/*
 * Holds one process-wide flag, atomic so that any thread may ask whether crash reporting has
 * started.
 */
#include "platform/sdk/crash_reporting.h"

#include <atomic>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/sdk/services_config.h"

namespace platform::CrashReporting {
namespace {
std::atomic<bool> initialized{false};
}

void Initialize() {
  // Thrown before the flag is set, so a failed first start still reads as not initialised.
  if (sdk::ServicesConfig::Current().crashReportingFails) throw std::runtime_error("the crash-reporting SDK did not start");
  initialized = true;
  Log::Info("CrashReporting: initialised (reports stay on this machine)");
}

bool IsInitialized() { return initialized; }

}  // namespace platform::CrashReporting
