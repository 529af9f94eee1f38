// A fresh ads network for each test: nothing loaded, loads that fill at once, short
// videos, an empty in-memory preference store and the default phone screen.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "ads/ad_factory.h"
#include "platform/data/prefs.h"
#include "platform/render/screen.h"
#include "platform/sdk/mobile_ads.h"
#include "platform/sdk/services_config.h"

// Handler calls, from whichever thread they come.
class CallLog {
 public:
  Framework::Interface::Ads::AdHandler Handler(std::string name) {
    return [this, name](const std::string& text) { Add(name + ":" + text); };
  }
  void Add(const std::string& entry) {
    std::lock_guard lock(_mutex);
    _calls.push_back(entry);
  }
  std::vector<std::string> Calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
  }
  std::size_t Size() const { return Calls().size(); }

 private:
  mutable std::mutex _mutex;
  std::vector<std::string> _calls;
};

class AdsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::MobileAds::Reset();
    Framework::Service::Ads::AdFactory::Reset();
    platform::PlayerPrefs::UseMemory();
    platform::Screen::Reset();
    platform::sdk::ServicesConfig config;
    config.adsLoadDelaySeconds = 0;
    config.adsVideoSeconds = 0.05;
    platform::sdk::ServicesConfig::Set(config);
    platform::MobileAds::Initialize("test-app");
  }
  void TearDown() override {
    platform::MobileAds::Reset();
    Framework::Service::Ads::AdFactory::Reset();
    platform::sdk::ServicesConfig::Set({});
    platform::Screen::Reset();
  }
  static void Configure(void (*change)(platform::sdk::ServicesConfig&)) {
    auto config = platform::sdk::ServicesConfig::Current();
    change(config);
    platform::sdk::ServicesConfig::Set(config);
  }
};
