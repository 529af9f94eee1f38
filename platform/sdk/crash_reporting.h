// Stand-in for the crash-reporting SDK: its initialiser, which only logs. Nothing is
// collected or sent.
#pragma once

namespace platform::CrashReporting {

void Initialize();
bool IsInitialized();

}  // namespace platform::CrashReporting
