/*
 * Works out the dependency status afresh from the services settings at each check; the
 * asynchronous calls do their work and run their callbacks on the SDK worker. The only state is a
 * process-wide flag that a fix has run. Analytics events go straight to the events file without
 * asking for the status.
 */
#include "platform/sdk/firebase.h"

#include <atomic>

#include "platform/core/worker.h"
#include "platform/sdk/services_config.h"
#include "platform/sdk/sdk_worker.h"

namespace platform::Firebase {

std::string_view ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

namespace App {

namespace {
std::atomic<bool>& Fixed() {
  static std::atomic<bool> fixed{false};
  return fixed;
}
}  // namespace

DependencyStatus CheckDependencies() {
  const sdk::ServicesConfig config = sdk::ServicesConfig::Current();
  // A fix lifts only this first test: "fixable" still needs a configured address below to become
  // available.
  if (config.dependencies == "missing" || (config.dependencies == "fixable" && !Fixed())) {
    return DependencyStatus::UnavailableMissing;
  }
  return config.remoteConfigAddress.empty() ? DependencyStatus::UnavailableMissing : DependencyStatus::Available;
}

void FixDependenciesAsync(std::function<void()> done) {
  sdk::PostToSdkWorker(
      [done = std::move(done)] {
        // Set before the callback, so a check made inside `done` already sees the fix.
        Fixed() = true;
        done();
      },
      sdk::ServicesConfig::Current().dependencyFixSeconds);
}

void ForgetFix() { Fixed() = false; }

void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  sdk::PostToSdkWorker([done = std::move(done)] { done(CheckDependencies()); });
}

}  // namespace App

namespace Analytics {

void LogEvent(const std::string& name) { EventLog::Append("firebase", name); }

void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
  EventLog::Append("firebase", name, parameters);
}

}  // namespace Analytics
}  // namespace platform::Firebase
