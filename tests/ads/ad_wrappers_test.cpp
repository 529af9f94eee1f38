/*
 * Checks the objects that AdFactory hands out for banners, interstitials and rewarded videos, and
 * the request and layout values passed on to the ads SDK. The factory remembers its latest object
 * per format, and the tests compare pointers to tell reuse from a rebuild. Loading and showing
 * finish asynchronously, so each test polls for a state or for a number of logged handler calls
 * before it goes on. Screen size and margins are global settings that feed the banner arithmetic,
 * so they are set before the values are computed.
 */
#include <gtest/gtest.h>

#include "ads/ad_factory.h"
#include "ads/admob_banner_ad.h"
#include "ads/admob_rewarded_ad.h"
#include "ads/admob_support.h"
#include "ads/ads_fixture.h"
#include "support/wait.h"
#include "util/errors.h"

using namespace Framework::Service::Ads;
using Framework::Model::Ads::IAdGender;
using Framework::Model::Ads::IAdPosition;
using Framework::Model::Ads::IAdRequest;
using Framework::Model::Ads::IAdSize;
using Framework::Model::Ads::IAdType;
namespace MA = platform::MobileAds;

namespace {

class AdWrappersTest : public AdsFixture {};

TEST_F(AdWrappersTest, ABannerIsReusedOnlyForTheSameIdSizeAndPosition) {
  // With no banner built yet, a network other than Admob has nothing to return.
  EXPECT_EQ(AdFactory::BuildBanner(IAdType::Vungle, "a", IAdSize::Banner, IAdPosition::Top, true), nullptr);

  auto first = AdFactory::BuildBanner(IAdType::Admob, "a", IAdSize::Banner, IAdPosition::Top, true);
  ASSERT_NE(first, nullptr);
  const auto* view = static_cast<AdmobBannerAd&>(*first).View();
  EXPECT_EQ(AdFactory::BuildBanner(IAdType::Admob, "a", IAdSize::Banner, IAdPosition::Top, true), first);
  EXPECT_EQ(static_cast<AdmobBannerAd&>(*first).View(), view) << "no second SDK view";
  // The other network's id, size and position are ignored here: the caller gets the banner that
  // already exists.
  EXPECT_EQ(AdFactory::BuildBanner(IAdType::Vungle, "z", IAdSize::Custom, IAdPosition::Custom, true), first);

  // Only the position differs, and that is enough to destroy the old banner and build another. The
  // test still holds the old wrapper, so it can see that its view is gone.
  auto moved = AdFactory::BuildBanner(IAdType::Admob, "a", IAdSize::Banner, IAdPosition::Bottom, true);
  EXPECT_NE(moved, first);
  EXPECT_EQ(static_cast<AdmobBannerAd&>(*first).View(), nullptr) << "the old banner was destroyed";
  EXPECT_EQ(AdFactory::LatestBannerAdId(), "a");
}

TEST_F(AdWrappersTest, AnInterstitialIsReusedWhileLoadedAndNotYetShown) {
  CallLog log;
  AdFactory::configureInterstitalEvents(log.Handler("loaded"), log.Handler("failed"), log.Handler("closed"),
                                        log.Handler("leave"), log.Handler("showing"));
  auto first = AdFactory::BuildInterstitial(IAdType::Admob, "i1", true);
  EXPECT_NE(AdFactory::BuildInterstitial(IAdType::Admob, "i1", true), first) << "not loaded yet: a new one";
  // Each build of an interstitial that is not loaded replaces the one before, so first has to be
  // taken again before it is loaded.
  first = AdFactory::BuildInterstitial(IAdType::Admob, "i1", true);
  first->Load(IAdRequest::Builder().Build());
  ASSERT_TRUE(testwait::Until([&] { return first->IsLoaded(); }));
  // The network flags the ad loaded before its event reaches the handler; building
  // another unit destroys this one, so let the handler read its adapter first.
  ASSERT_TRUE(testwait::Until([&] { return log.Size() >= 1; }));
  EXPECT_EQ(AdFactory::BuildInterstitial(IAdType::Admob, "i1", true), first);
  EXPECT_NE(AdFactory::BuildInterstitial(IAdType::Admob, "i2", true), first) << "another unit id";

  auto shown = AdFactory::BuildInterstitial(IAdType::Admob, "i3", true);
  shown->Load(IAdRequest::Builder().Build());
  ASSERT_TRUE(testwait::Until([&] { return shown->IsLoaded(); }));
  shown->Show();
  ASSERT_TRUE(testwait::Until([&] { return shown->IsShowed(); }));
  // Three entries are due by now: loaded for i1, loaded for i3 and showing for i3. Waiting for the
  // third lets its handler finish before the next build destroys the shown ad.
  ASSERT_TRUE(testwait::Until([&] { return log.Size() >= 3; }));
  EXPECT_FALSE(shown->IsLoaded());
  auto next = AdFactory::BuildInterstitial(IAdType::Admob, "i3", true);
  EXPECT_NE(next, shown);
  EXPECT_EQ(AdFactory::BuildInterstitial(IAdType::Vungle, "v", true), next) << "nothing built for other networks";
  // The unit id is recorded even though nothing was built for it.
  EXPECT_EQ(AdFactory::LatestInterstititalAdId(), "v");

  // The destroyed one was shown: its close still arrives with the adapter's name.
  ASSERT_TRUE(testwait::Until([&] { return log.Size() >= 4; }));
  const auto calls = log.Calls();
  EXPECT_EQ(calls[0], std::string("loaded:") + MA::kAdapterClassName);
  EXPECT_EQ(calls[2], std::string("showing:") + MA::kAdapterClassName);
}

TEST_F(AdWrappersTest, CustomBannerSizesAndPositionsForReferenceScreens) {
  struct Case {
    int w, h;
    float dpi;
    int width, height;
  };
  // The width takes a margin of 5 pixels off both sides and divides by the unrounded density:
  // (1080 - 10) / 3 gives 357 and (1440 - 10) / 3.5 gives 409. The height uses the rounded
  // density, and 90 also needs an integer height to width ratio below 2, so the 3040 pixel screen
  // stays at 50. With a width of 0 the same formula gives -10 / 3, or -3, without an error.
  const Case sizes[] = {
      {1080, 1920, 480, 357, 50},  // s = 3: 1920 is above 1200, not above 2160
      {720, 1280, 320, 355, 50},
      {1536, 2048, 320, 763, 90},   // 2048 / 1536 is 1
      {1440, 3040, 560, 409, 50},   // s = round(3.5) = 4; 3040 / 1440 is 2
      {1080, 1920, 0, 1070, 90},    // dpi unknown: 160
      {0, 1920, 480, -3, 50},       // width unknown: a tall screen
  };
  for (const Case& c : sizes) {
    platform::Screen::SetSize(c.w, c.h, c.dpi);
    const MA::AdSize size = AdmobBannerAd::calculateAdSize(5);
    EXPECT_EQ(size.width, c.width) << c.w << "x" << c.h << "@" << c.dpi;
    EXPECT_EQ(size.height, c.height) << c.w << "x" << c.h << "@" << c.dpi;
  }

  platform::Screen::SetSize(720, 1280, 320);
  const MA::AdSize size = AdmobBannerAd::calculateAdSize(5);
  EXPECT_EQ(AdmobBannerAd::calculateBannerHeightInPixels(size), 100);
  // At density 2 the screen is 360 by 640 dp and the banner 355 by 50. Half of the 5 dp left over
  // is 2.5, and 640 - 50 less a bottom margin of 7.5 is 582.5.
  EXPECT_EQ(AdmobBannerAd::calculateCustomPosition(size), std::make_pair(2, 582)) << "2.5 and 582.5 round to even";
  EXPECT_EQ(AdmobBannerAd::calculateBannerHeightInPixels(MA::AdSizes::SmartBanner), 100);

  // The banner margins come from the preference store.
  platform::PlayerPrefs::SetInt("padding_banner_x_value", 20);
  platform::PlayerPrefs::SetInt("padding_banner_Y_value", 0);
  // The stored margins are pixels: 20 becomes 10 dp at density 2, and a bottom margin of 0 leaves
  // 640 - 50 = 590.
  EXPECT_EQ(AdmobBannerAd::calculateCustomPosition(size), std::make_pair(10, 590));

  auto banner = AdFactory::BuildBanner(IAdType::Admob, "b", IAdSize::Custom, IAdPosition::Custom, true);
  banner->Load(IAdRequest::Builder().Build());
  ASSERT_TRUE(testwait::Until([] { return !MA::VisibleBanners().empty(); }));
  const MA::BannerSlot slot = MA::VisibleBanners()[0];
  EXPECT_EQ(slot.position, MA::AdPosition::Custom);
  // The margin of 20 pixels is taken off both sides before scaling: (720 - 40) / 2 = 340.
  EXPECT_EQ(slot.widthDp, 340);
  EXPECT_EQ(slot.xDp, 10);
  EXPECT_EQ(slot.yDp, 590);
}

TEST_F(AdWrappersTest, OnlyTheFirstRewardedObjectHearsTheSdkAndHandlersFireOncePerEvent) {
  CallLog log;
  AdFactory::configureRewardedAdEvents(log.Handler("loaded"), log.Handler("failed"), log.Handler("closed"),
                                       log.Handler("rewarded"), log.Handler("leave"), log.Handler("showing"));
  auto first = AdFactory::BuildRewardedAd(IAdType::Admob, "r1", true);
  auto second = AdFactory::BuildRewardedAd(IAdType::Admob, "r2", true);
  ASSERT_NE(first, second);
  second->Load(IAdRequest::Builder().Build());
  ASSERT_TRUE(testwait::Until([&] { return second->IsLoaded(); }));
  EXPECT_EQ(MA::RewardBasedVideoAd::Instance().IsLoaded(), first->IsLoaded()) << "one shared video";
  second->Show();
  ASSERT_TRUE(testwait::Until([&] { return log.Size() >= 4; }));
  // The extra pause gives duplicates time to arrive. If both objects listened to the shared video,
  // the log would hold eight entries instead of four.
  testwait::For(0.05);
  const std::string adapter = MA::kAdapterClassName;
  EXPECT_EQ(log.Calls(), (std::vector<std::string>{"loaded:" + adapter, "showing:" + adapter, "rewarded:" + adapter,
                                                   "closed:" + adapter}));
  // The video was shown through second, yet the opening is recorded on first, so IsShowed does not
  // tell which object was asked to show it.
  EXPECT_TRUE(first->IsShowed()) << "the subscribed instance records the opening";
  EXPECT_FALSE(second->IsShowed());
}

TEST_F(AdWrappersTest, RequestsPassTheirTargetingButNotTheirExtras) {
  const auto birthday = std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 20));
  const IAdRequest request = IAdRequest::Builder()
                                 .AddTestDevice("SIMULATOR")
                                 .AddTestDevice("dev")
                                 .AddKeyword("puzzle")
                                 .SetGender(IAdGender::Female)
                                 .SetBirthday(birthday)
                                 .TagForChildDirectedTreatment(true)
                                 .AddExtra("k", "v")
                                 .Build();
  // Test devices must keep the order in which they were added, since the result is compared as a
  // sequence.
  const MA::AdRequest sdk = ToSdkRequest(request);
  EXPECT_EQ(sdk.testDevices, (std::vector<std::string>{"SIMULATOR", "dev"}));
  EXPECT_EQ(sdk.keywords, (std::vector<std::string>{"puzzle"}));
  EXPECT_EQ(sdk.gender, MA::Gender::Female);
  EXPECT_EQ(sdk.birthday, birthday);
  EXPECT_EQ(sdk.childDirected, true);

  // Targeting that was not set has to stay absent, so that the SDK can tell it from an explicit
  // choice.
  const MA::AdRequest plain = ToSdkRequest(IAdRequest::Builder().Build());
  EXPECT_FALSE(plain.gender.has_value());
  EXPECT_FALSE(plain.childDirected.has_value());
  // The second value for the same key throws while the request is being built; it neither replaces
  // the first nor is dropped.
  EXPECT_THROW(IAdRequest::Builder().AddExtra("k", "1").AddExtra("k", "2"), Utils::InvalidOperationError);
}

}  // namespace
