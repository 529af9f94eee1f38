// Stand-in for the app SDK's core and its analytics: the dependency check (and fix)
// and analytics events, which go to the local events file (event_log.h, sdk
// "firebase"). The dependencies count as available exactly when the remote-
// configuration back-end is configured (ServicesConfig::remoteConfigAddress), unless
// the services settings say "missing" (never) or "fixable" (only once a fix ran). Analytics events are written either way.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/event_log.h"

namespace platform::Firebase {

enum class DependencyStatus { Available, UnavailableMissing, UnavailableOther };
std::string_view ToString(DependencyStatus status);  // "Available", "UnavailableMissing", ...

namespace App {
DependencyStatus CheckDependencies();
// Tries to fix what is missing; `done` runs when it has finished, on a worker thread
// (a deferred callback on the web), whatever the outcome.
void FixDependenciesAsync(std::function<void()> done);
// Tests: the next start begins unfixed again (the "fixable" setting).
void ForgetFix();
// Checks, fixes if needed and checks again; `done` gets the final status, on a worker.
void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
}  // namespace App

namespace Analytics {
// A parameter holds a 64-bit integer, a double or a text.
using Parameter = EventLog::Parameter;
void LogEvent(const std::string& name);
void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);
}  // namespace Analytics

}  // namespace platform::Firebase
