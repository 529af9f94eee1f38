#include "platform/sdk/remote_config.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "platform/data/file_system.h"
#include "platform/data/json.h"
#include "platform/data/prefs.h"
#include "platform/net/http.h"
#include "platform/sdk/sdk_worker.h"
#include "platform/sdk/services_config.h"

namespace platform::Firebase::RemoteConfig {
namespace {

using Values = std::map<std::string, std::string>;
constexpr std::int64_t kDefaultThrottleMs = 60 * 1000;

struct State {
  std::mutex mutex;
  std::optional<Values> fetched;
  Values active;
  ConfigInfo info;
  std::function<std::int64_t()> clock;
};

State& S() {
  static auto* state = new State();  // a completion may still arrive while the program exits
  return *state;
}

std::int64_t NowMs() {
  {
    std::lock_guard lock(S().mutex);
    if (S().clock) return S().clock();
  }
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::optional<Values> Decode(const std::string& text) {
  const nlohmann::json doc = platform::ReadJson(text);
  if (!doc.is_object()) return std::nullopt;
  Values values;
  for (const auto& [key, value] : doc.items()) {
    if (value.is_string()) {
      values[key] = value.get<std::string>();
    } else if (value.is_number() || value.is_boolean()) {
      values[key] = value.dump();
    }
  }
  return values;
}

std::string Encode(const Values& values) { return nlohmann::json(values).dump(); }

bool IsHttp(const std::string& address) {
  return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

void Fail(FetchFailureReason reason, const std::string& error, const std::function<void(const FetchResult&)>& done,
          std::int64_t throttledEnd = 0) {
  {
    std::lock_guard lock(S().mutex);
    S().info.lastFetchStatus = LastFetchStatus::Failure;
    S().info.lastFetchFailureReason = reason;
    if (reason == FetchFailureReason::Throttled && throttledEnd > 0) S().info.throttledEndTimeMs = throttledEnd;
  }
  done(FetchResult{false, true, error});
}

void Succeed(Values values, std::int64_t at, const std::function<void(const FetchResult&)>& done) {
  {
    std::lock_guard lock(S().mutex);
    S().fetched = std::move(values);
    S().info.lastFetchStatus = LastFetchStatus::Success;
    S().info.lastFetchFailureReason = FetchFailureReason::Invalid;
    S().info.fetchTimeMs = at;
  }
  done(FetchResult{});
}

// An answer of the address, on a worker.
void OnAnswer(const HttpResponse& response, const std::function<void(const FetchResult&)>& done) {
  const std::int64_t now = NowMs();
  if (!response.error.empty()) {
    Fail(FetchFailureReason::Error, response.timedOut ? "the fetch timed out" : response.error, done);
    return;
  }
  if (response.status == 429) {
    auto it = response.headers.find("retry-after");
    const std::int64_t end = RetryAfterEndMs(it == response.headers.end() ? "" : it->second, now, now + kDefaultThrottleMs);
    Fail(FetchFailureReason::Throttled, "the server asked to wait", done, end);
    return;
  }
  if (response.status != 200) {
    Fail(FetchFailureReason::Error, "the server answered " + std::to_string(response.status), done);
    return;
  }
  std::optional<Values> values = Decode(response.body);
  if (!values) {
    Fail(FetchFailureReason::Error, "the answer is no JSON object", done);
    return;
  }
  auto prefs = PlayerPrefs::Shared();
  prefs->SetString(kCacheKey, Encode(*values));
  prefs->SetString(kCacheTimeKey, std::to_string(now));
  prefs->Save();
  Succeed(std::move(*values), now, done);
}

std::optional<std::int64_t> ParseMs(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (end != text.c_str() + text.size()) return std::nullopt;
  return v;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

}  // namespace

void FetchAsync(double cacheExpirationSeconds, std::function<void(const FetchResult&)> done) {
  const sdk::ServicesConfig config = sdk::ServicesConfig::Current();
  const std::int64_t now = NowMs();
  Worker& worker = sdk::SdkWorker();
  if (config.remoteConfigAddress.empty()) {
    worker.Post([done] { Fail(FetchFailureReason::Error, "no remote configuration address is set", done); });
    return;
  }
  {
    std::lock_guard lock(S().mutex);
    if (now < S().info.throttledEndTimeMs) {
      worker.Post([done] { Fail(FetchFailureReason::Throttled, "fetches are throttled", done); });
      return;
    }
  }
  // Young enough, the cached answer serves.
  const auto cachedAt = ParseMs(PlayerPrefs::GetString(kCacheTimeKey, ""));
  if (cachedAt && now >= *cachedAt && now - *cachedAt < static_cast<std::int64_t>(cacheExpirationSeconds * 1000)) {
    if (auto cached = Decode(PlayerPrefs::GetString(kCacheKey, ""))) {
      worker.Post([values = std::move(*cached), at = *cachedAt, done]() mutable { Succeed(std::move(values), at, done); });
      return;
    }
  }
  {
    std::lock_guard lock(S().mutex);
    S().info.lastFetchStatus = LastFetchStatus::Pending;
  }
  const std::string& address = config.remoteConfigAddress;
  if (IsHttp(address)) {
    CurrentHttp().Get({address, config.remoteConfigTimeoutSeconds},
                      [done](HttpResponse response) { OnAnswer(response, done); });
    return;
  }
  const std::string path = address.rfind("file://", 0) == 0 ? address.substr(7) : address;
  worker.Post([path, done] {
    HttpResponse response;
    std::string why;
    if (auto text = Files().ReadFile(path, why)) {
      response.status = 200;
      response.body = std::move(*text);
    } else {
      response.error = path + " could not be read: " + why;
    }
    OnAnswer(response, done);
  });
}

bool ActivateFetched() {
  std::lock_guard lock(S().mutex);
  if (!S().fetched) return false;
  S().active = std::move(*S().fetched);
  S().fetched.reset();
  return true;
}

ConfigInfo Info() {
  std::lock_guard lock(S().mutex);
  return S().info;
}

ConfigValue GetValue(const std::string& key) {
  std::lock_guard lock(S().mutex);
  auto it = S().active.find(key);
  return ConfigValue(it == S().active.end() ? std::string() : it->second);
}

bool ConfigValue::BooleanValue() const {
  std::string s;
  for (char c : _text) s.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  for (const char* t : {"1", "true", "t", "yes", "y", "on"}) {
    if (s == t) return true;
  }
  for (const char* f : {"0", "false", "f", "no", "n", "off", ""}) {
    if (s == f) return false;
  }
  throw std::invalid_argument("\"" + _text + "\" is not a boolean");
}

double ConfigValue::DoubleValue() const {
  // Decimal text only: no blanks, no hexadecimal, no "inf" or "nan".
  bool digit = false;
  for (char c : _text) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digit = true;
    } else if (c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E') {
      digit = false;
      break;
    }
  }
  char* end = nullptr;
  const double v = digit ? std::strtod(_text.c_str(), &end) : 0;
  if (!digit || end != _text.c_str() + _text.size()) throw std::invalid_argument("\"" + _text + "\" is not a number");
  return v;
}

std::string FormatUtc(std::int64_t ms) {
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  // gmtime's result is copied at once; only the frame thread formats times.
  if (const std::tm* t = std::gmtime(&seconds)) utc = *t;
  // Formatted by hand: the web build's strftime is a large piece of script.
  char out[80];
  std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec);
  return out;
}

std::int64_t RetryAfterEndMs(const std::string& header, std::int64_t nowMs, std::int64_t fallbackMs) {
  if (!header.empty() && header.find_first_not_of("0123456789") == std::string::npos && header.size() < 10) {
    return nowMs + std::stoll(header) * 1000;
  }
  // An HTTP date, "Wed, 21 Oct 2015 07:28:00 GMT"; the English names are the only ones.
  std::tm tm{};
  char weekday[4] = {}, month[4] = {};
  if (std::sscanf(header.c_str(), "%3[A-Za-z], %2d %3[A-Za-z] %4d %2d:%2d:%2d", weekday, &tm.tm_mday, month,
                  &tm.tm_year, &tm.tm_hour, &tm.tm_min, &tm.tm_sec) != 7) {
    return fallbackMs;
  }
  static constexpr char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const char* found = std::strlen(month) == 3 ? std::strstr(kMonths, month) : nullptr;
  if (!found || (found - kMonths) % 3 != 0 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 ||
      tm.tm_min > 59 || tm.tm_sec > 60) {
    return fallbackMs;
  }
  tm.tm_mon = static_cast<int>(found - kMonths) / 3;
  tm.tm_year -= 1900;
  const std::int64_t days = DaysFromCivil(tm.tm_year + 1900, static_cast<unsigned>(tm.tm_mon + 1),
                                          static_cast<unsigned>(tm.tm_mday));
  return ((days * 24 + tm.tm_hour) * 60 + tm.tm_min) * 60000 + tm.tm_sec * 1000;
}

void Reset() {
  std::lock_guard lock(S().mutex);
  S().fetched.reset();
  S().active.clear();
  S().info = ConfigInfo{};
  S().clock = nullptr;
}

void SetClock(std::function<std::int64_t()> nowMs) {
  std::lock_guard lock(S().mutex);
  S().clock = std::move(nowMs);
}

}  // namespace platform::Firebase::RemoteConfig
