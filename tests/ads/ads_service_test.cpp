/*
 * Checks AdsService from its start to its reloads, and the weighted random generator. The service
 * takes its unit identifiers from the preference store, or from the shipped asset when nothing is
 * stored, and each load passes the current identifier to AdFactory, whose latest ids the tests
 * read back. Results come back through static event lists on the network's thread, so the tests
 * log them and poll for the expected count. Work that depends on time, such as initialisation and
 * banner reloads, moves only when the engine is ticked.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "ads/ad_factory.h"
#include "ads/ads_fixture.h"
#include "ads/ads_service.h"
#include "ads/prioritised_random_generator.h"
#include "app/constants.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/resources.h"
#include "support/wait.h"

using namespace Framework::Service::Ads;
namespace MA = platform::MobileAds;

namespace {

constexpr char kStoredABC[] = R"({"Admob_Banner_AUID":"A","Admob_Interstitial_AUID":"B","Admob_Rewarded_AUID":"C"})";

class AdsServiceTest : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    // The event lists are static, so handlers left by another test would otherwise be called in
    // this one.
    AdsService::ClearAllEvents();
    previousResources_ = platform::Resources::SetProvider(std::make_shared<platform::FolderResourceProvider>(TESSARY_ASSETS_DIR));
  }
  void TearDown() override {
    AdsFixture::TearDown();
    AdsService::ClearAllEvents();
    platform::Resources::SetProvider(previousResources_);
  }
  // A service whose initialisation has run to its end.
  AdsService& Started() {
    host_ = engine_.CreateObject("host");
    // EXPECT is used because ASSERT needs a function that returns void, and this one returns the
    // service.
    auto done = host_->StartCoroutine(service_.Initialize());
    EXPECT_FALSE(done.IsDone()) << "waits for the end of the frame";
    engine_.Tick(1.0f / 60);
    EXPECT_TRUE(done.IsDone());
    return service_;
  }
  // The handler keeps a pointer to the log, so the log has to exist for as long as events can
  // reach it.
  static CallLog& Listen(CallLog& log, AdsService::AdEvent& event, const std::string& name) {
    event.Add(Framework::Interface::Ads::AdEventHandler(log.Handler(name)));
    return log;
  }

  platform::Engine engine_;
  platform::GameObject* host_ = nullptr;
  // Declared after the engine and so destroyed before it.
  AdsService service_;
  std::shared_ptr<platform::ResourceProvider> previousResources_;
};

TEST_F(AdsServiceTest, EveryFormatLoadsTheConfiguredUnitFromAdmob) {
  // Stored before Started, so that initialisation finds these identifiers and not the shipped
  // ones.
  platform::PlayerPrefs::SetString("AdConfigurationKey", kStoredABC);
  AdsService& ads = Started();
  EXPECT_EQ(MA::ApplicationId(), "ca-app-pub-3940256099942544~3347511713") << "the build's value by default";
  EXPECT_EQ(ads.ConfigData().Admob_Rewarded_AUID, "C");

  ads.LoadBanner();
  ads.LoadInterstitial();
  ads.LoadRewardedAd();
  EXPECT_EQ(AdFactory::LatestBannerAdId(), "A");
  EXPECT_EQ(AdFactory::LatestInterstititalAdId(), "B");
  EXPECT_EQ(AdFactory::LatestRewardedAdId(), "C");
  // Every request names the two test devices, the simulator first, and nothing else.
  const std::optional<MA::AdRequest> request = MA::LastRequest();
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->testDevices, (std::vector<std::string>{"SIMULATOR", Framework::C::AdmobTestDeviceId}));
  EXPECT_TRUE(request->keywords.empty());
  EXPECT_FALSE(request->gender || request->birthday || request->childDirected);
  ASSERT_TRUE(testwait::Until([&] { return ads.IsInterstitialLoaded() && ads.IsRewardedAdLoaded(); }));

  // Both loaded: the preload asks for nothing, even with new identifiers configured.
  Framework::Model::Ads::AdConfigurationData next;
  next.Admob_Interstitial_AUID = "B2";
  next.Admob_Rewarded_AUID = "C2";
  // With false the new identifiers live in memory only. Had the preload asked for anything, the
  // latest ids would now be B2 and C2.
  ads.UpdateConfiguration(next, false);
  ads.CheckAndPreLoadAds();
  EXPECT_EQ(AdFactory::LatestInterstititalAdId(), "B");
  EXPECT_EQ(AdFactory::LatestRewardedAdId(), "C");
  EXPECT_EQ(platform::PlayerPrefs::GetString("AdConfigurationKey"), kStoredABC) << "not saved without forceSave";
}

TEST_F(AdsServiceTest, TheDefaultAssetServesWhenNothingUsableIsStored) {
  AdsService& ads = Started();
  const auto config = ads.ConfigData();
  EXPECT_EQ(config.Admob_Rewarded_AUID, "ca-app-pub-3940256099942544/5224354917");
  platform::PlayerPrefs::SetString("AdConfigurationKey", "{not json");
  // The asset stands in only for a missing entry, not for a broken one. The text was stored after
  // initialisation, so this call reads the store again.
  EXPECT_EQ(ads.GetConfiguration().Admob_Banner_AUID, "") << "stored but unreadable text gives empty identifiers";
}

TEST_F(AdsServiceTest, OnUpdateDataMergesOnlyTheIdentifiersThatCame) {
  AdsService& ads = Started();
  Framework::Model::Ads::AdConfigurationData empty;
  // The banner is empty text and the other two members are null; both count as not sent. The store
  // is also still without the key after Started, so using the asset does not save it.
  empty.Admob_Banner_AUID = "";
  ads.OnUpdateData(empty);
  EXPECT_FALSE(platform::PlayerPrefs::HasKey("AdConfigurationKey")) << "nothing came: nothing written";

  platform::PlayerPrefs::SetString("AdConfigurationKey", kStoredABC);
  Framework::Model::Ads::AdConfigurationData rewardedOnly;
  rewardedOnly.Admob_Banner_AUID = "";
  rewardedOnly.Admob_Rewarded_AUID = "R";
  // Only R replaces its stored value: the empty banner leaves A in place and the null interstitial
  // leaves B.
  ads.OnUpdateData(rewardedOnly);
  EXPECT_EQ(platform::PlayerPrefs::GetString("AdConfigurationKey"),
            R"({"Admob_Banner_AUID":"A","Admob_Interstitial_AUID":"B","Admob_Rewarded_AUID":"R"})");
  ads.LoadRewardedAd();
  EXPECT_EQ(AdFactory::LatestRewardedAdId(), "R") << "the next load uses it";
}

TEST_F(AdsServiceTest, BannersFollowTheAutoShowFlagAndTheMarginSwitch) {
  AdsService& ads = Started();
  CallLog log;
  Listen(log, AdsService::OnBannerLoadedEvent, "loaded");

  ads.SetAutoLoadAndShowBanner(false);
  EXPECT_EQ(AdFactory::LatestBannerAdId(), "") << "false loads nothing";
  ads.SetAutoLoadAndShowBanner(true);
  ads.SetAutoLoadAndShowBanner(true);
  ASSERT_TRUE(testwait::Until([&] { return !MA::VisibleBanners().empty(); }));
  // Gives a second load time to show up in the log before the count is checked.
  testwait::For(0.05);
  EXPECT_EQ(log.Size(), 1u) << "one load for two calls";
  EXPECT_EQ(MA::VisibleBanners()[0].position, MA::AdPosition::Custom) << "margins on by default";

  ads.SetAutoLoadAndShowBanner(false);
  // With the margins switched off, the banner changes from a custom size and position to a smart
  // banner at the bottom.
  platform::PlayerPrefs::SetInt("use_padding_banner", 0);
  ads.LoadBanner();
  ASSERT_TRUE(testwait::Until([&] { return log.Size() == 2; }));
  // The loaded event may be logged before the banner is hidden, so the empty list is polled for
  // separately.
  ASSERT_TRUE(testwait::Until([&] { return MA::VisibleBanners().empty(); })) << "hidden once loaded";
  ads.ShowBanner();
  ASSERT_EQ(MA::VisibleBanners().size(), 1u);
  EXPECT_EQ(MA::VisibleBanners()[0].position, MA::AdPosition::Bottom);
  EXPECT_EQ(MA::VisibleBanners()[0].widthDp, MA::AdSizes::SmartBanner.Width());
}

TEST_F(AdsServiceTest, ShowingARewardedVideoThatIsNotLoadedLoadsOneInstead) {
  AdsService& ads = Started();
  platform::LogCapture capture;
  ads.ShowRewardedAd();
  EXPECT_TRUE(capture.Contains("can not show, now force load rewarded ad"));
  // The call starts a load and returns; the video that arrives later is not shown by itself.
  EXPECT_FALSE(MA::CurrentOverlay().Showing());
  ASSERT_TRUE(testwait::Until([&] { return ads.IsRewardedAdLoaded(); }));
  ads.ShowInterstitial();
  EXPECT_TRUE(capture.Contains("can not show, now force load interstitial"));
}

TEST_F(AdsServiceTest, RewardedEventsReachTheirListsInOrderFromTheNetworkThread) {
  AdsService& ads = Started();
  CallLog log;
  Listen(log, AdsService::OnRewardedAdLoadedEvent, "loaded");
  Listen(log, AdsService::OnRewardedAdShowingEvent, "showing");
  Listen(log, AdsService::OnRewardedAdReceivedRewardEvent, "reward");
  Listen(log, AdsService::OnRewardedAdClosedEvent, "closed");
  Listen(log, AdsService::OnRewardedAdFailedEvent, "failed");
  ads.LoadRewardedAd();
  ASSERT_TRUE(testwait::Until([&] { return ads.IsRewardedAdLoaded(); }));
  ads.ShowRewardedAd();
  // Showing uses the video up at once, before it has closed.
  EXPECT_FALSE(ads.IsRewardedAdLoaded());
  ASSERT_TRUE(testwait::Until([&] { return log.Size() == 4; }));
  const std::string adapter = MA::kAdapterClassName;
  EXPECT_EQ(log.Calls(),
            (std::vector<std::string>{"loaded:" + adapter, "showing:" + adapter, "reward:" + adapter, "closed:" + adapter}));

  Configure([](platform::sdk::ServicesConfig& c) {
    c.adsFillRate = 0;
    c.adsErrorMessage = "No fill";
  });
  ads.LoadRewardedAd();
  ASSERT_TRUE(testwait::Until([&] { return log.Size() == 5; }));
  // A failure carries the network's error message, where the other events carry the adapter's
  // name.
  EXPECT_EQ(log.Calls().back(), "failed:No fill");
}

TEST_F(AdsServiceTest, BannerReloadsBackOffAndNeverOverlap) {
  AdsService& ads = Started();
  // The failure count goes up when the reload is scheduled, not when its load fails.
  ads.ReloadBanner();
  EXPECT_TRUE(ads.IsReloadingBanner());
  EXPECT_EQ(ads.LoadBannerFailedCounter(), 1);
  ads.ReloadBanner();
  EXPECT_EQ(ads.LoadBannerFailedCounter(), 1) << "a waiting reload swallows the call";

  engine_.Run(88);  // 1.47 s: the first reload waits 1.5 s
  EXPECT_EQ(AdFactory::LatestBannerAdId(), "");
  // Three more frames make 91, or 1.52 s, which is just past the delay of 1.5 s.
  engine_.Run(3);
  EXPECT_NE(AdFactory::LatestBannerAdId(), "");
  ASSERT_TRUE(testwait::Until([&] { return !ads.IsReloadingBanner(); }, 5.0, &engine_));
  EXPECT_EQ(ads.LoadBannerFailedCounter(), 0) << "a loaded banner resets the count";
}

TEST(PrioritisedRandomGeneratorTest, ItemsComeWithTheirShareOfTheWeights) {
  PrioritisedRandomGenerator<std::string> generator({{"X", 3}, {"Y", 1}});
  // The size is the sum of the weights, 3 + 1, and not the number of items.
  EXPECT_EQ(generator.Size(), 4u);
  std::map<std::string, int> counts;
  for (int i = 0; i < 8000; ++i) ++counts[generator.GetRandom()];
  // With 8000 draws the standard deviation of the share is about 0.005, so a tolerance of 0.03
  // leaves some six of them and chance failures are very rare.
  EXPECT_NEAR(counts["X"] / 8000.0, 0.75, 0.03);

  // Zero and negative weights give an item no share, and -2 must not reduce the share of Y either.
  PrioritisedRandomGenerator<std::string> onlyY({{"X", 0}, {"Y", 5}, {"Z", -2}});
  for (int i = 0; i < 50; ++i) EXPECT_EQ(onlyY.GetRandom(), "Y");
  // Without any items the result is a default value, empty text here and Invalid for the network
  // type below.
  EXPECT_EQ(PrioritisedRandomGenerator<std::string>({}).GetRandom(), "");

  // Weights as large as a document can hold take no memory per unit and keep their shares.
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  PrioritisedRandomGenerator<std::string> huge({{"X", kMax}, {"Y", kMax}, {"Z", 1}});
  // The sum is 4294967295, more than a signed 32-bit integer can hold, so the total has to be kept
  // in a wider type.
  EXPECT_EQ(huge.Size(), 2ull * kMax + 1);
  counts.clear();
  for (int i = 0; i < 8000; ++i) ++counts[huge.GetRandom()];
  EXPECT_NEAR(counts["X"] / 8000.0, 0.5, 0.03);
  // Z has one chance in 4294967295 per draw, so seeing it even once in 8000 draws would point to
  // wrong shares.
  EXPECT_EQ(counts["Z"], 0);
  EXPECT_EQ(PrioritisedRandomGenerator<Framework::Model::Ads::IAdType>({}).GetRandom(),
            Framework::Model::Ads::IAdType::Invalid);
}

}  // namespace
