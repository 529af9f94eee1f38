// A level skip's video end to end: the ads service on the stand-in network, the
// rewarded-ad utility and the analytics handlers start-up registers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ads/ads_fixture.h"
#include "ads/ads_reward_helper.h"
#include "ads/ads_service.h"
#include "analytics/tracking_manager.h"
#include "app/g.h"
#include "platform/core/engine.h"
#include "platform/data/resources.h"
#include "platform/sdk/event_log.h"
#include "support/wait.h"

using namespace Framework::Service::Ads;
using Framework::Interface::Ads::AdEventHandler;
using Utils::TrackingManager;
namespace MA = platform::MobileAds;

namespace {

class RewardedFlowTest : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    Configure([](platform::sdk::ServicesConfig& c) { c.adsVideoSeconds = 0.3; });
    AdsService::ClearAllEvents();
    platform::EventLog::UseMemory();
    TrackingManager::Reset();
    previous_ = platform::Resources::SetProvider(std::make_shared<platform::FolderResourceProvider>(TESSARY_ASSETS_DIR));

    service_ = std::make_shared<AdsService>();
    G::SetAdsService(service_);
    platform::GameObject* object = engine_.CreateObject(AdsRewardHelper::ObjectName);
    helper_ = object->AddComponent<AdsRewardHelper>();
    object->StartCoroutine(service_->Initialize());
    engine_.Tick(1.0f / 60);

    TrackingManager::Init();
    auto& ads = G::AdsService();
    ads.AddBannerLeaveAppEvent(AdEventHandler::Of<&TrackingManager::TrackClickBannerAd>());
    ads.AddInterstitialCloseEvent(AdEventHandler::Of<&TrackingManager::TrackCloseInterstitial>());
    ads.AddInterstitialShowingEvent(AdEventHandler::Of<&TrackingManager::TrackShowInterstitial>());
    ads.AddInterstitialLeaveAppEvent(AdEventHandler::Of<&TrackingManager::TrackClickInterstitialAd>());
    ads.AddRewardedAdReceivedRewardEvent(AdEventHandler::Of<&TrackingManager::TrackCompleteRewardedAd>());
    ads.AddRewardedAdShowingEvent(AdEventHandler::Of<&TrackingManager::TrackShowRewardedAd>());
    ads.AddRewardedAdClosedEvent(AdEventHandler::Of<&TrackingManager::TrackCloseRewardedAd>());
    ads.SetAutoLoadAndShowBanner(false);
    ads.CheckAndPreLoadAds();

    helper_->OnWatchAdsSuccess = [this] { ++success_; };
    helper_->OnWatchAdsFailed = [this] { ++failed_; };
  }
  void TearDown() override {
    AdsFixture::TearDown();
    AdsService::ClearAllEvents();
    TrackingManager::Reset();
    G::Reset();
    platform::EventLog::UseMemory();
    platform::Resources::SetProvider(previous_);
  }
  // After the utility's own handler, so the close has reached it when this one counts.
  void ShowAndCountCloses() {
    helper_->ShowVideoAds();
    G::AdsService().AddRewardedAdClosedEvent(AdEventHandler([this](const std::string&) { ++closed_; }));
  }
  static std::vector<nlohmann::ordered_json> FirebaseEvents() {
    std::vector<nlohmann::ordered_json> out;
    for (const auto& line : platform::EventLog::Lines()) {
      auto j = nlohmann::ordered_json::parse(line);
      if (j["sdk"] == "firebase") out.push_back(j);
    }
    return out;
  }

  platform::Engine engine_;
  std::shared_ptr<AdsService> service_;
  AdsRewardHelper* helper_ = nullptr;
  std::shared_ptr<platform::ResourceProvider> previous_;
  int success_ = 0, failed_ = 0;
  std::atomic<int> closed_{0};
};

TEST_F(RewardedFlowTest, AWatchedVideoSkipsOnceAndReportsItsFourEventsInOrder) {
  ASSERT_TRUE(testwait::Until([&] { return G::AdsService().IsRewardedAdLoaded(); }, 5.0, &engine_));
  ShowAndCountCloses();
  ASSERT_TRUE(testwait::Until([&] { return closed_ > 0; }));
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
  EXPECT_EQ(events[2]["params"]["cpc_value"].get<double>(), static_cast<double>(0.01f));
  EXPECT_EQ(events[2]["params"]["cpc_value"].dump(), "0.009999999776482582");
}

TEST_F(RewardedFlowTest, ClosingTheVideoEarlyFailsTheSkipWithoutACompletion) {
  Configure([](platform::sdk::ServicesConfig& c) { c.adsVideoSeconds = 30; });
  ASSERT_TRUE(testwait::Until([&] { return G::AdsService().IsRewardedAdLoaded(); }, 5.0, &engine_));
  ShowAndCountCloses();
  ASSERT_TRUE(MA::CurrentOverlay().Showing());
  MA::CloseOverlay();
  ASSERT_TRUE(testwait::Until([&] { return closed_ > 0; }));
  engine_.Tick(1.0f / 60);
  EXPECT_EQ(failed_, 1);
  EXPECT_EQ(success_, 0);
  std::vector<std::string> names;
  for (const auto& e : FirebaseEvents()) names.push_back(e["event"]);
  EXPECT_EQ(names, (std::vector<std::string>{"ShowRewardedAd", "ShowAds", "CloseRewardedAd"}));
}

}  // namespace
