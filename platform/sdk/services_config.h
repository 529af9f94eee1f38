// The settings of the outside-service stand-ins (ads network, remote configuration) in
// one place. Defaults make a game that works offline: a built-in ads network that
// always fills after 1 s, and no remote address, so remote configuration is skipped
// and the game plays with its stored or default values.
//
// On first use the settings come from the environment and, when TESSARY_SERVICES_FILE
// names one, a JSON file of the same keys (the environment wins). A value that does
// not read is logged and the default kept. Tests install their own with Set().
//
//   key (file)                 environment                        default
//   admob_app_id               TESSARY_ADMOB_APP_ID               the build's value
//   test_device_id             TESSARY_TEST_DEVICE_ID             the build's value (32 hex digits)
//   ads_fill_rate              TESSARY_ADS_FILL_RATE              1     (share of loads that fill, 0..1)
//   ads_load_delay             TESSARY_ADS_LOAD_DELAY             1     (seconds until a load completes)
//   ads_error                  TESSARY_ADS_ERROR                  "No fill" (message of a failed load)
//   ads_video_seconds          TESSARY_ADS_VIDEO_SECONDS          5     (length of a full-screen ad)
//   ads_close_without_reward   TESSARY_ADS_CLOSE_WITHOUT_REWARD   0     (1: videos end without a reward)
//   remote_config              TESSARY_REMOTE_CONFIG              ""    (http:// or https:// address,
//                                                                        or a file path; empty: offline)
//   remote_config_timeout      TESSARY_REMOTE_CONFIG_TIMEOUT      10    (seconds per fetch)
//   analytics_console          TESSARY_ANALYTICS_CONSOLE          0     (1: analytics events go to the
//                                                                        log instead of the events file)
//   dependency_fix_seconds     TESSARY_DEPENDENCY_FIX_SECONDS     0     (real time the app SDK's
//                                                                        dependency fix takes)
// Faults of the stand-ins, to see the game through them (all off by default):
//   dependencies               TESSARY_DEPENDENCIES               ""    ("missing": never available;
//                                                                        "fixable": missing until a fix)
//   remote_config_outcome      TESSARY_REMOTE_CONFIG_OUTCOME      ""    ("canceled", "pending": a fetch
//                                                                        ends so; "never": it never ends)
//   crash_reporting_fails      TESSARY_CRASH_REPORTING_FAILS      0     (1: its start raises)
//   social_fails               TESSARY_SOCIAL_FAILS               0     (1: its start fails, its app
//                                                                        events are dropped)
//   ads_loads_pending          TESSARY_ADS_LOADS_PENDING          0     (1: ad loads never complete)
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::sdk {

struct ServicesConfig {
  std::string admobAppId;                   // empty: the build's value
  std::string testDeviceId;                 // empty: the build's value
  double adsFillRate = 1.0;                 // 0..1
  double adsLoadDelaySeconds = 1.0;         // real time
  std::string adsErrorMessage = "No fill";  // reported by loads that do not fill
  double adsVideoSeconds = 5.0;             // real time a full-screen ad plays
  bool adsCloseWithoutReward = false;       // rewarded videos play out without their reward
  std::string remoteConfigAddress;          // empty: no fetch is made
  double remoteConfigTimeoutSeconds = 10.0;
  bool analyticsConsole = false;            // the console back-end instead of the SDK ones
  double dependencyFixSeconds = 0;          // real time
  std::string dependencies;                 // "", "missing" or "fixable"
  std::string remoteConfigOutcome;          // "", "canceled", "pending" or "never"
  bool crashReportingFails = false;
  bool socialFails = false;
  bool adsLoadsPending = false;

  // Sets one value by its file key from text ("0.5", "true", "1"); false (and the
  // value unchanged) for an unknown key or text that does not read.
  bool Apply(std::string_view key, std::string_view text);

  // Defaults, then the file named by TESSARY_SERVICES_FILE, then the environment.
  // `lookup` reads one environment variable (default: the host's, platform/core/system.h).
  using Lookup = std::function<std::optional<std::string>(const std::string&)>;
  static ServicesConfig FromEnvironment(const Lookup& lookup = {});
  // Applies a JSON object of file keys (values as strings, numbers or booleans); false
  // when the text is no JSON object.
  bool ApplyJson(std::string_view json);

  // The settings in force (loaded from the environment on first use). Thread-safe.
  static ServicesConfig Current();
  static void Set(ServicesConfig config);
};

}  // namespace platform::sdk
