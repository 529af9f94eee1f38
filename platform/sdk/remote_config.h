// Stand-in for the app SDK's remote configuration: fetches a JSON object of key -> text
// from ServicesConfig::remoteConfigAddress (an http:// or https:// address, or a local
// file path, "file://" optional), keeps the last successful answer in the preference
// store as a cache, activates fetched values and reads them typed.
//
// A fetch answers from the cache when the last successful one is younger than the
// cache expiration (a cache time before 1970 or in the future is no cache). Otherwise it asks the address: an answer of 200 with a JSON object
// succeeds (string values as they are, numbers and booleans as their JSON text, other
// members ignored); 429 fails as throttled until the time its Retry-After gives
// (seconds or an HTTP date; 60 s without one), and fetches before that time fail at
// once without asking; anything else (another status, no answer, a timeout, text that
// is no JSON object) fails as an error. The completion runs on a worker thread (a
// deferred callback on the web); a failed fetch's task is faulted.
//
// Typed reads follow the SDK: a boolean is true for "1", "true", "t", "yes", "y", "on"
// and false for "0", "false", "f", "no", "n", "off" and empty text, in any letter
// case; a number is decimal text. Other text raises std::invalid_argument. A key the
// server does not define reads as empty text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform::Firebase::RemoteConfig {

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
  std::int64_t fetchTimeMs = 0;  // the last successful fetch, ms since 1970 (UTC)
  LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;  // Invalid: no fetch yet
  std::int64_t throttledEndTimeMs = 0;  // fetches fail as throttled before this time
};

struct FetchResult {
  bool canceled = false;
  bool faulted = false;
  std::string error;  // why it faulted
};

// The cache: a side file of the preference store (beside prefs.json), holding the time
// of the last successful answer and that answer, at most an answer's cap. Earlier
// versions kept it under two preference keys; it is read from there once and moved.
inline constexpr char kCacheFile[] = "remote_config_cache.txt";
// The end of a server's throttle (ms since 1970), kept for later starts (at most a day on).
inline constexpr char kThrottleFile[] = "remote_config_throttle.txt";
inline constexpr char kCacheKey[] = "remote_config_cache";
inline constexpr char kCacheTimeKey[] = "remote_config_cache_time";

void FetchAsync(double cacheExpirationSeconds, std::function<void(const FetchResult&)> done);
// Makes the last fetched values the active ones; false when nothing new was fetched.
bool ActivateFetched();
ConfigInfo Info();

class ConfigValue {
 public:
  explicit ConfigValue(std::string text) : _text(std::move(text)) {}
  const std::string& StringValue() const { return _text; }
  bool BooleanValue() const;
  double DoubleValue() const;

 private:
  std::string _text;
};
// The active value of `key`; empty text when it is not defined.
ConfigValue GetValue(const std::string& key);

// "2024-06-10T12:00:00Z" for a time in ms since 1970.
std::string FormatUtc(std::int64_t ms);
// The end of a Retry-After wait (seconds from `nowMs`, or an HTTP date), in ms since
// 1970; `fallbackMs` when the header does not read.
std::int64_t RetryAfterEndMs(const std::string& header, std::int64_t nowMs, std::int64_t fallbackMs);

// Stops what is in flight: the HTTP client's transfer and the stand-in's worker are
// ended and joined, and answers of earlier fetches are dropped. The program calls it
// before it exits, so nothing of a fetch outlives what it uses. Fetches after it work.
void Shutdown();

// Tests: forgets fetched and active values and the fetch information (not the cache in
// the store), and may replace the wall clock (ms since 1970; empty: the real one).
void Reset();
void SetClock(std::function<std::int64_t()> nowMs);

}  // namespace platform::Firebase::RemoteConfig
