#include "platform/sdk/remote_config.h"

#include <algorithm>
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

#include <nlohmann/json.hpp>

#include "platform/data/file_system.h"
#include "platform/data/prefs.h"
#include "platform/net/http.h"
#include "platform/sdk/sdk_worker.h"
#include "platform/sdk/services_config.h"

namespace platform::Firebase::RemoteConfig {
namespace {

using Values = std::map<std::string, std::string>;
constexpr std::int64_t kDefaultThrottleMs = 60 * 1000;
constexpr std::int64_t kMaxThrottleMs = 24LL * 3600 * 1000;

struct State {
  std::mutex mutex;
  // Held while an answer is handled; Shutdown() moves the generation on under it, so
  // once it returns no answer of an earlier fetch does anything.
  std::mutex answerMutex;
  std::uint64_t generation = 0;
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
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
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
  // The server's wait holds for the next start of the game too.
  if (reason == FetchFailureReason::Throttled && throttledEnd > 0) {
    PlayerPrefs::Shared()->backend().SaveSide(kThrottleFile, std::to_string(throttledEnd));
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

std::uint64_t Generation() {
  std::lock_guard lock(S().answerMutex);
  return S().generation;
}

// Runs `job` for a fetch of `generation` unless the stand-in was shut down since.
template <typename Job>
void IfCurrent(std::uint64_t generation, const Job& job) {
  std::lock_guard lock(S().answerMutex);
  if (generation == S().generation) job();
}

// The cache file's text: the fetch time (ms since 1970) on the first line, then the
// answer as it came.
std::string CacheText(std::int64_t at, std::string_view body) { return std::to_string(at) + '\n' + std::string(body); }

// An answer of the address, on a worker.
void OnAnswer(const HttpResponse& response, const std::function<void(const FetchResult&)>& done,
              std::uint64_t generation) {
  IfCurrent(generation, [&] {
    const std::int64_t now = NowMs();
    if (!response.error.empty()) {
      Fail(FetchFailureReason::Error, response.timedOut ? "the fetch timed out" : response.error, done);
      return;
    }
    if (response.status == 429) {
      auto it = response.headers.find("retry-after");
      const std::int64_t end =
          RetryAfterEndMs(it == response.headers.end() ? "" : it->second, now, now + kDefaultThrottleMs);
      Fail(FetchFailureReason::Throttled, "the server asked to wait", done, end);
      return;
    }
    if (response.status != 200) {
      Fail(FetchFailureReason::Error, "the server answered " + std::to_string(response.status), done);
      return;
    }
    if (response.body.size() > kMaxHttpBody) {
      Fail(FetchFailureReason::Error, "the answer is larger than allowed", done);
      return;
    }
    std::optional<Values> values = Decode(response.body);
    if (!values) {
      Fail(FetchFailureReason::Error, "the answer is no JSON object", done);
      return;
    }
    // The cache has a file of its own, written once per answer: the preference file
    // stays small, and is not rewritten with it on every save.
    PlayerPrefs::Shared()->backend().SaveSide(kCacheFile, CacheText(now, response.body));
    Succeed(std::move(*values), now, done);
  });
}

// The cached answer and its time. A cache kept in the preferences by earlier versions
// moves to its file on first use.
struct Cached {
  std::int64_t at;
  std::string body;
};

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

std::optional<Cached> ReadCache(std::int64_t now) {
  auto store = PlayerPrefs::Shared();
  std::optional<Cached> cached;
  if (auto text = store->backend().LoadSide(kCacheFile, kMaxHttpBody + 32)) {
    const std::size_t end = text->find('\n');
    if (end != std::string::npos) {
      if (auto at = ParseMs(text->substr(0, end))) cached = Cached{*at, text->substr(end + 1)};
    }
  } else if (store->HasKey(kCacheKey)) {
    if (auto at = ParseMs(store->GetString(kCacheTimeKey, ""))) cached = Cached{*at, store->GetString(kCacheKey, "")};
    if (cached && cached->body.size() <= kMaxHttpBody) store->backend().SaveSide(kCacheFile, CacheText(cached->at, cached->body));
    store->DeleteKey(kCacheKey);
    store->DeleteKey(kCacheTimeKey);
    store->Save();
  }
  // A time in the future or before 1970 cannot be a fetch of this machine: no cache.
  if (cached && (cached->at < 0 || cached->at > now)) return std::nullopt;
  return cached;
}

}  // namespace

void FetchAsync(double cacheExpirationSeconds, std::function<void(const FetchResult&)> done) {
  const sdk::ServicesConfig config = sdk::ServicesConfig::Current();
  const std::int64_t now = NowMs();
  const std::uint64_t generation = Generation();
  auto post = [generation](std::function<void()> job) {
    sdk::PostToSdkWorker([generation, job = std::move(job)] { IfCurrent(generation, job); });
  };
  if (config.remoteConfigOutcome == "never") {
    std::lock_guard lock(S().mutex);
    S().info.lastFetchStatus = LastFetchStatus::Pending;
    return;
  }
  if (config.remoteConfigOutcome == "canceled" || config.remoteConfigOutcome == "pending") {
    const bool canceled = config.remoteConfigOutcome == "canceled";
    post([done, canceled] {
      {
        std::lock_guard lock(S().mutex);
        S().info.lastFetchStatus = canceled ? LastFetchStatus::Failure : LastFetchStatus::Pending;
        S().info.lastFetchFailureReason = FetchFailureReason::Invalid;
      }
      done(FetchResult{canceled, !canceled, canceled ? "the fetch was canceled" : "the fetch is still pending"});
    });
    return;
  }
  if (config.remoteConfigAddress.empty()) {
    post([done] { Fail(FetchFailureReason::Error, "no remote configuration address is set", done); });
    return;
  }
  // A wait a server asked for in an earlier run, at most a day from now: a hostile
  // server cannot stop the fetches for good.
  if (auto text = PlayerPrefs::Shared()->backend().LoadSide(kThrottleFile, 32)) {
    if (auto end = ParseMs(*text); end && *end > now && *end - now <= kMaxThrottleMs) {
      std::lock_guard lock(S().mutex);
      S().info.throttledEndTimeMs = std::max(S().info.throttledEndTimeMs, *end);
    }
  }
  {
    std::lock_guard lock(S().mutex);
    if (now < S().info.throttledEndTimeMs) {
      post([done] { Fail(FetchFailureReason::Throttled, "fetches are throttled", done); });
      return;
    }
  }
  // Young enough, the cached answer serves.
  const double expirationMs = std::clamp(cacheExpirationSeconds, 0.0, 1e12) * 1000;
  if (const auto cached = ReadCache(now); cached && static_cast<double>(now - cached->at) < expirationMs) {
    if (auto decoded = Decode(cached->body)) {
      post([values = std::move(*decoded), at = cached->at, done]() mutable { Succeed(std::move(values), at, done); });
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
                      [done, generation](HttpResponse response) { OnAnswer(response, done, generation); });
    return;
  }
  const std::string path = address.rfind("file://", 0) == 0 ? address.substr(7) : address;
  sdk::PostToSdkWorker([path, done, generation] {
    HttpResponse response;
    std::string why;
    // The same cap as an answer over the network; a link is followed, as a URL would be.
    if (auto text = Files().ReadFile(path, why, kMaxHttpBody, Links::Follow)) {
      response.status = 200;
      response.body = std::move(*text);
    } else {
      response.error = path + " could not be read: " + (why == kTooLarge ? "the answer is larger than allowed" : why);
    }
    OnAnswer(response, done, generation);
  });
}

void Shutdown() {
  {
    std::lock_guard lock(S().answerMutex);
    ++S().generation;
  }
  StopHttp();
  sdk::StopSdkWorker();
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
  char out[32];
  return std::string(out, std::strftime(out, sizeof out, "%Y-%m-%dT%H:%M:%SZ", &utc));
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
  {
    std::lock_guard lock(S().answerMutex);
    ++S().generation;  // what earlier tests started does nothing now
  }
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
