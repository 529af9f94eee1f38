/*
 * Turns each event into calls on one of three sinks: the Firebase layer, the Facebook layer or the
 * coloured log. The overloads without parameters pass just the name, while the others differ in
 * how they treat the values: Firebase needs typed parameters, Facebook takes the list as it stands
 * and the log wants text.
 */
#include "analytics/analytic_backends.h"

#include "platform/sdk/facebook.h"
#include "platform/sdk/firebase.h"
#include "util/task.h"

namespace ZTracking {
namespace {
// Built on first use and shared by every ConsoleLogAnalytic.
const ZLog::LogColor& Console() {
  static const ZLog::LogColor log("Tracking");
  return log;
}
}  // namespace

void FirebaseAnalytic::Init() {
  platform::Firebase::App::CheckAndFixDependenciesAsync([](platform::Firebase::DependencyStatus) {});
}

void FirebaseAnalytic::LogEvent(const std::string& eventName) { platform::Firebase::Analytics::LogEvent(eventName); }

void FirebaseAnalytic::LogEvent(const std::string& eventName, const Parameters& parameters) {
  // An empty list takes the name-only call, so both overloads send the same event for it.
  if (parameters.empty()) {
    platform::Firebase::Analytics::LogEvent(eventName);
    return;
  }
  std::vector<platform::Firebase::Analytics::Parameter> converted;
  converted.reserve(parameters.size());
  for (const auto& [name, value] : parameters) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      converted.push_back({name, static_cast<std::int64_t>(*i)});
    } else if (const auto* f = std::get_if<float>(&value)) {
      converted.push_back({name, static_cast<double>(*f)});
    } else {
      // Only the text alternative is left here, so ToText returns the string itself.
      converted.push_back({name, ToText(value)});
    }
  }
  platform::Firebase::Analytics::LogEvent(eventName, converted);
}

void FacebookAnalytic::LogEvent(const std::string& eventName) { platform::Facebook::LogAppEvent(eventName); }

void FacebookAnalytic::LogEvent(const std::string& eventName, const Parameters& parameters) {
  platform::Facebook::LogAppEvent(eventName, std::nullopt, parameters);
}

void ConsoleLogAnalytic::Init() { Console().LogYellow("ConsoleLogAnalytic has init"); }

void ConsoleLogAnalytic::LogEvent(const std::string& eventName) { Console().LogGreen(eventName); }

void ConsoleLogAnalytic::LogEvent(const std::string& eventName, const Parameters& parameters) {
  Console().LogGreen(eventName + " with params: ");
  for (const auto& [name, value] : parameters) Console().Log(name + " : " + ToText(value));
}

}  // namespace ZTracking
