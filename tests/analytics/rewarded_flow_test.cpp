// A level skip's video end to end: the ads service on the stand-in network, the
// rewarded-ad utility and the analytics handlers start-up registers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ads/rewarded_fixture.h"
#include "analytics/tracking_manager.h"
#include "app/debug_build.h"
#include "platform/sdk/event_log.h"

using Utils::TrackingManager;
namespace MA = platform::MobileAds;

namespace {

// Runs the start-up handlers between the ads service and the event log, so a test can compare what
// the player gets (success_, failed_) with what is reported.
class RewardedFlowTest : public RewardedVideoFixture {
 protected:
  // Called from the base SetUp before the service is created, so the service starts with the short
  // video already configured.
  void BeforeServices() override {
    Configure([](platform::sdk::ServicesConfig& c) { c.adsVideoSeconds = 0.3; });
    platform::EventLog::UseMemory();
    TrackingManager::Reset();
  }
  void SetUp() override {
    // The base goes first: it clears the ad events, which would drop handlers registered earlier,
    // and it sets the service that G::AdsService() returns below.
    RewardedVideoFixture::SetUp();
    TrackingManager::Init();
    Entrances::DebugBuild::registerAdEvents();  // the handlers start-up hangs on the ads
    auto& ads = G::AdsService();
    ads.SetAutoLoadAndShowBanner(false);
    ads.CheckAndPreLoadAds();
  }
  void TearDown() override {
    // The network's thread has to be gone before tracking and the log are reset, or a late ad
    // event could still reach them.
    RewardedVideoFixture::TearDown();
    TrackingManager::Reset();
    platform::EventLog::UseMemory();
  }
  void ShowAndCountCloses() {
    helper_->ShowVideoAds();
    CountCloses();
  }
  static std::vector<nlohmann::ordered_json> FirebaseEvents() {
    std::vector<nlohmann::ordered_json> out;
    for (const auto& line : platform::EventLog::Lines()) {
      auto j = nlohmann::ordered_json::parse(line);
      if (j["sdk"] == "firebase") out.push_back(j);
    }
    return out;
  }
};

TEST_F(RewardedFlowTest, AWatchedVideoSkipsOnceAndReportsItsFourEventsInOrder) {
  ASSERT_TRUE(testwait::Until([&] { return G::AdsService().IsRewardedAdLoaded(); }, 5.0, &engine_));
  ShowAndCountCloses();
  WaitForClose();
  // The close has been heard but no frame has run: the success callback waits for the engine's
  // next tick.
  EXPECT_EQ(success_, 0);
  engine_.Tick(1.0f / 60);
  EXPECT_EQ(success_, 1);
  EXPECT_EQ(failed_, 0);

  const auto events = FirebaseEvents();
  std::vector<std::string> names;
  for (const auto& e : events) names.push_back(e["event"]);
  EXPECT_EQ(names, (std::vector<std::string>{"ShowRewardedAd", "ShowAds", "CompleteRewardedAd", "CloseRewardedAd"}));
  for (const auto& e : events) {
    EXPECT_EQ(e["params"]["ad_network"], "Google") << e.dump();
    EXPECT_EQ(e["params"]["action_name"], "") << e.dump();
  }
  // 0.01f widened to double is 0.009999999776482582, so a value sent as the double 0.01 would fail
  // both checks.
  EXPECT_EQ(events[2]["params"]["cpc_value"].get<double>(), static_cast<double>(0.01f));
  EXPECT_EQ(events[2]["params"]["cpc_value"].dump(), "0.009999999776482582");
}

TEST_F(RewardedFlowTest, ClosingTheVideoEarlyFailsTheSkipWithoutACompletion) {
  // Replaces the 0.3 seconds from BeforeServices, so the video is still running when CloseOverlay
  // ends it.
  Configure([](platform::sdk::ServicesConfig& c) { c.adsVideoSeconds = 30; });
  ASSERT_TRUE(testwait::Until([&] { return G::AdsService().IsRewardedAdLoaded(); }, 5.0, &engine_));
  ShowAndCountCloses();
  ASSERT_TRUE(MA::CurrentOverlay().Showing());
  MA::CloseOverlay();
  WaitForClose();
  engine_.Tick(1.0f / 60);
  EXPECT_EQ(failed_, 1);
  EXPECT_EQ(success_, 0);
  std::vector<std::string> names;
  for (const auto& e : FirebaseEvents()) names.push_back(e["event"]);
  EXPECT_EQ(names, (std::vector<std::string>{"ShowRewardedAd", "ShowAds", "CloseRewardedAd"}));
}

}  // namespace
