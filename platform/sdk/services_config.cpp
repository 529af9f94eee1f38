/*
 * Every setting takes one route: a key and its text are looked up in a table, the matching entry
 * parses the text, and the field is written only when the text reads. The JSON file and the
 * environment variables both feed that route, the file first, so a variable overrides it. The
 * settings in force are loaded on first use under a mutex and handed out as copies, so a caller's
 * copy stays consistent while another thread installs new ones.
 */
#include "platform/sdk/services_config.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/system.h"
#include "platform/data/atomic_file.h"

namespace platform::sdk {
namespace {

// The whole text must be a number: for "0.5s" the parse stops at the "s" and the text is refused.
// Empty text needs its own test, since there the parse ends where the text ends. The range test is
// negated so that NaN, which fails every comparison, is refused too.
std::optional<double> ReadNumber(std::string_view text, double min, double max) {
  std::string s(text);
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (s.empty() || end != s.c_str() + s.size() || !(v >= min && v <= max)) return std::nullopt;
  return v;
}

// Empty text and the short forms "t" and "y" do not read here, unlike in remote configuration's
// typed booleans. The cast to unsigned char is needed because tolower is undefined for negative
// char values.
std::optional<bool> ReadFlag(std::string_view text) {
  std::string s;
  for (char c : text) s.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (s == "1" || s == "true" || s == "yes" || s == "on") return true;
  if (s == "0" || s == "false" || s == "no" || s == "off") return false;
  return std::nullopt;
}

// Empty text fails as well, so a device id that is already set cannot be cleared through its key.
bool IsHex32(std::string_view text) {
  if (text.size() != 32) return false;
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// An apply function returns false and leaves the settings as they were when the text does not
// read. It is a plain function pointer, so the lambdas in the table cannot capture anything.
struct Field {
  const char* key;
  const char* env;
  bool (*apply)(ServicesConfig&, std::string_view);
};

// The field is a template argument, so the lambdas need no captures; both bounds are inclusive.
template <double ServicesConfig::*Member>
bool SetNumber(ServicesConfig& c, std::string_view text, double min, double max) {
  auto v = ReadNumber(text, min, max);
  if (v) c.*Member = *v;
  return v.has_value();
}

template <bool ServicesConfig::*Member>
bool SetFlag(ServicesConfig& c, std::string_view text) {
  auto v = ReadFlag(text);
  if (v) c.*Member = *v;
  return v.has_value();
}

// In the entries with a condition, && stops before the assignment when the check fails, and the
// comma operator turns an assignment into true.
const Field kFields[] = {
    {"admob_app_id", "TESSARY_ADMOB_APP_ID",
     [](ServicesConfig& c, std::string_view t) { return c.admobAppId = t, true; }},
    {"test_device_id", "TESSARY_TEST_DEVICE_ID",
     [](ServicesConfig& c, std::string_view t) { return IsHex32(t) && (c.testDeviceId = t, true); }},
    {"ads_fill_rate", "TESSARY_ADS_FILL_RATE",
     [](ServicesConfig& c, std::string_view t) { return SetNumber<&ServicesConfig::adsFillRate>(c, t, 0, 1); }},
    {"ads_load_delay", "TESSARY_ADS_LOAD_DELAY",
     [](ServicesConfig& c, std::string_view t) {
       return SetNumber<&ServicesConfig::adsLoadDelaySeconds>(c, t, 0, 3600);
     }},
    {"ads_error", "TESSARY_ADS_ERROR",
     [](ServicesConfig& c, std::string_view t) { return c.adsErrorMessage = t, true; }},
    {"ads_video_seconds", "TESSARY_ADS_VIDEO_SECONDS",
     [](ServicesConfig& c, std::string_view t) { return SetNumber<&ServicesConfig::adsVideoSeconds>(c, t, 0, 3600); }},
    {"ads_close_without_reward", "TESSARY_ADS_CLOSE_WITHOUT_REWARD",
     [](ServicesConfig& c, std::string_view t) { return SetFlag<&ServicesConfig::adsCloseWithoutReward>(c, t); }},
    {"remote_config", "TESSARY_REMOTE_CONFIG",
     [](ServicesConfig& c, std::string_view t) { return c.remoteConfigAddress = t, true; }},
    {"remote_config_timeout", "TESSARY_REMOTE_CONFIG_TIMEOUT",
     [](ServicesConfig& c, std::string_view t) {
       // The lower bound is above zero, so a timeout of 0 is refused and the value held before
       // stays.
       return SetNumber<&ServicesConfig::remoteConfigTimeoutSeconds>(c, t, 0.001, 3600);
     }},
    {"analytics_console", "TESSARY_ANALYTICS_CONSOLE",
     [](ServicesConfig& c, std::string_view t) { return SetFlag<&ServicesConfig::analyticsConsole>(c, t); }},
    {"dependency_fix_seconds", "TESSARY_DEPENDENCY_FIX_SECONDS",
     [](ServicesConfig& c, std::string_view t) {
       return SetNumber<&ServicesConfig::dependencyFixSeconds>(c, t, 0, 3600);
     }},
    {"dependencies", "TESSARY_DEPENDENCIES",
     [](ServicesConfig& c, std::string_view t) {
       // Empty text is accepted so that an empty variable can switch off a fault the file turned
       // on.
       return (t.empty() || t == "missing" || t == "fixable") && (c.dependencies = t, true);
     }},
    {"remote_config_outcome", "TESSARY_REMOTE_CONFIG_OUTCOME",
     [](ServicesConfig& c, std::string_view t) {
       return (t.empty() || t == "canceled" || t == "pending" || t == "never") && (c.remoteConfigOutcome = t, true);
     }},
    {"crash_reporting_fails", "TESSARY_CRASH_REPORTING_FAILS",
     [](ServicesConfig& c, std::string_view t) { return SetFlag<&ServicesConfig::crashReportingFails>(c, t); }},
    {"social_fails", "TESSARY_SOCIAL_FAILS",
     [](ServicesConfig& c, std::string_view t) { return SetFlag<&ServicesConfig::socialFails>(c, t); }},
    {"ads_loads_pending", "TESSARY_ADS_LOADS_PENDING",
     [](ServicesConfig& c, std::string_view t) { return SetFlag<&ServicesConfig::adsLoadsPending>(c, t); }},
};

// `label` names the value where it came from (the file key or the variable).
void ApplyOrWarn(ServicesConfig& c, std::string_view key, std::string_view label, std::string_view text) {
  // An unknown key fails like unreadable text, so a misspelt key in the file is logged too. What
  // stays is the value held so far, which may come from the file when a variable fails.
  if (!c.Apply(key, text)) {
    Log::Warning("services settings: " + std::string(label) + " = \"" + std::string(text) +
                 "\" does not read; the default is kept");
  }
}

// Never destroyed: the stand-ins' threads may still read the settings while the
// program exits.
std::mutex& Mutex() {
  static auto* m = new std::mutex();
  return *m;
}
// Empty until the first Current or Set; hold Mutex() while using the reference.
std::optional<ServicesConfig>& Installed() {
  static auto* config = new std::optional<ServicesConfig>();
  return *config;
}

}  // namespace

bool ServicesConfig::Apply(std::string_view key, std::string_view text) {
  for (const Field& f : kFields) {
    if (key == f.key) return f.apply(*this, text);
  }
  return false;
}

bool ServicesConfig::ApplyJson(std::string_view json) {
  // With exceptions turned off, malformed text gives a discarded value, which the object test
  // below refuses.
  const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (!doc.is_object()) return false;
  for (const auto& [key, value] : doc.items()) {
    // Stays empty for null, arrays and nested objects, so a null remote_config clears the address,
    // while a null number is refused with a warning.
    std::string text;
    if (value.is_string()) {
      text = value.get<std::string>();
    } else if (value.is_boolean()) {
      // The digits read both as a flag and as a number, so true also works for a fill rate.
      text = value.get<bool>() ? "1" : "0";
    } else if (value.is_number()) {
      // A number keeps its JSON form: 1 reads as a flag, but 1.0 becomes "1.0" and does not.
      text = value.dump();
    }
    ApplyOrWarn(*this, key, key, text);
  }
  return true;
}

ServicesConfig ServicesConfig::FromEnvironment(const Lookup& lookup) {
  const Lookup get = lookup ? lookup : [](const std::string& name) { return CurrentSystem().GetEnv(name); };
  ServicesConfig config;
  if (auto file = get("TESSARY_SERVICES_FILE"); file && !file->empty()) {
    auto text = ReadWholeFile(*file);
    if (!text || !config.ApplyJson(*text)) {
      Log::Warning("services settings: " + *file + " is no readable JSON object; it is ignored");
    }
  }
  // A variable that is set but empty is still applied: an empty TESSARY_REMOTE_CONFIG overrides an
  // address from the file and leaves the game offline.
  for (const Field& f : kFields) {
    if (auto v = get(f.env)) ApplyOrWarn(config, f.key, f.env, *v);
  }
  return config;
}

ServicesConfig ServicesConfig::Current() {
  std::lock_guard lock(Mutex());
  // Runs with the mutex held, so nothing in the loading may call Current or Set, which would lock
  // it again. After an earlier Set the environment is not read here.
  if (!Installed()) Installed() = FromEnvironment();
  return *Installed();
}

void ServicesConfig::Set(ServicesConfig config) {
  std::lock_guard lock(Mutex());
  Installed() = std::move(config);
}

}  // namespace platform::sdk
