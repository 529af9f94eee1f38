/*
 * Checks how the services' settings are put together from built-in defaults, a JSON file and
 * environment variables. FromEnvironment gets its variables through a lookup function, so the
 * tests pass in their own and leave the process environment alone. One of those variables names
 * the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/core/log.h"
#include "platform/sdk/services_config.h"
#include "support/temp_folder.h"

using platform::sdk::ServicesConfig;

namespace {

TEST(ServicesConfigTest, DefaultsAreAnOfflineGameWithANetworkThatAlwaysFillsAfterOneSecond) {
  const ServicesConfig config = ServicesConfig::FromEnvironment([](const std::string&) { return std::nullopt; });
  EXPECT_EQ(config.adsFillRate, 1.0);
  EXPECT_EQ(config.adsLoadDelaySeconds, 1.0);
  EXPECT_FALSE(config.adsCloseWithoutReward);
  EXPECT_TRUE(config.remoteConfigAddress.empty());
  EXPECT_TRUE(config.admobAppId.empty()) << "empty: the build's value";
}

TEST(ServicesConfigTest, TheEnvironmentOverridesTheFileAndBadValuesKeepTheirDefault) {
  testsupport::TempFolder temp;
  const auto file = temp.path() / "services.json";
  {
    // The inner block closes the stream, so the whole text is on disk before the file is read.
    std::ofstream out(file);
    out << R"({"ads_fill_rate": 0.25, "ads_load_delay": 5, "ads_close_without_reward": true,
               "remote_config": "http://127.0.0.1:1/config", "ads_error": "from file", "no_such_key": 1})";
  }
  const std::map<std::string, std::string> env = {
      {"TESSARY_SERVICES_FILE", file.string()},
      {"TESSARY_ADS_ERROR", "from env"},
      {"TESSARY_ADS_VIDEO_SECONDS", "ten"},
      {"TESSARY_TEST_DEVICE_ID", "not-hex"},
      {"TESSARY_ADS_LOAD_DELAY", "-1"},
  };
  platform::LogCapture log;
  const ServicesConfig config = ServicesConfig::FromEnvironment([&](const std::string& name) -> std::optional<std::string> {
    auto it = env.find(name);
    return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
  });

  EXPECT_EQ(config.adsFillRate, 0.25);
  // The variable's -1 is refused, so the file's 5 stays, whereas a readable variable wins over the
  // file, as ads_error shows below.
  EXPECT_EQ(config.adsLoadDelaySeconds, 5.0) << "a negative delay does not read";
  EXPECT_TRUE(config.adsCloseWithoutReward);
  EXPECT_EQ(config.remoteConfigAddress, "http://127.0.0.1:1/config");
  EXPECT_EQ(config.adsErrorMessage, "from env");
  // The file does not set this one, so the unreadable "ten" leaves the built-in default.
  EXPECT_EQ(config.adsVideoSeconds, 5.0);
  EXPECT_TRUE(config.testDeviceId.empty());
  EXPECT_TRUE(log.Contains("TESSARY_ADS_VIDEO_SECONDS = \"ten\" does not read"));
  EXPECT_TRUE(log.Contains("no_such_key"));

  ServicesConfig direct;
  EXPECT_TRUE(direct.Apply("test_device_id", "0123456789abcdef0123456789ABCDEF"));
  // Apply returns false for a value out of range and leaves the field as it was.
  EXPECT_FALSE(direct.Apply("ads_fill_rate", "1.5"));
  EXPECT_EQ(direct.adsFillRate, 1.0);
}

}  // namespace
