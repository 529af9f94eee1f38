// Stand-in for the crash-reporting SDK: its initialiser, which only logs. Nothing is
// collected or sent.
#pragma once

namespace platform::CrashReporting {

// Raises std::runtime_error when the services settings make it fail.
void Initialize();
bool IsInitialized();

}  // namespace platform::CrashReporting
