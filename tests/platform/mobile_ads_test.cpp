/*
 * Loads, shows and closes interstitials, rewarded videos and banners, and checks which events they
 * raise, in what order and on which thread. A load ends after LoadAd was called, natively on
 * another thread, so a test subscribes a Recorder or asks the ad itself, and polls with
 * testwait::Until before it looks at results. Delays, fill rate and error text come from the
 * process-wide ServicesConfig, which the fixture sets before Initialize. The ad state is shared as
 * well, so the fixture calls Reset both before and after a test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/screen.h"
#include "platform/sdk/mobile_ads.h"
#include "platform/sdk/services_config.h"
#include "support/wait.h"

using namespace platform;
using namespace platform::MobileAds;

namespace {

// What the ad objects raised, in order, and whether all of it came off the test's thread
// (natively the network has a thread of its own).
struct Recorder {
  // Guards events, which the network's thread appends to while the test's thread polls.
  std::mutex mutex;
  std::vector<std::string> events;
  std::atomic<bool> onCallerThread{false};
  // Taken when the Recorder is built, so it has to be built on the thread that runs the test.
  std::thread::id caller = std::this_thread::get_id();

  auto Note(std::string name) {
    // The handler copies the name but holds this Recorder by pointer, so the Recorder must outlive
    // the events it is subscribed to.
    return SharedEvent<>::Handler([this, name] { Add(name); });
  }
  auto NoteText(std::string name) {
    return SharedEvent<const std::string&>::Handler([this, name](const std::string& text) { Add(name + ":" + text); });
  }
  void Add(const std::string& e) {
#ifndef __EMSCRIPTEN__  // the web has one thread: there the waits run the network's jobs
    if (std::this_thread::get_id() == caller) onCallerThread = true;
#endif
    std::lock_guard lock(mutex);
    events.push_back(e);
  }
  // Returns a copy made under the lock, so a comparison is not disturbed by an event that arrives
  // meanwhile.
  std::vector<std::string> Events() {
    std::lock_guard lock(mutex);
    return events;
  }
  bool Has(std::size_t n) { return Events().size() >= n; }
};

class MobileAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    sdk::ServicesConfig config;
    config.adsLoadDelaySeconds = 0;
    config.adsVideoSeconds = 0.2;
    sdk::ServicesConfig::Set(config);
    Initialize("app-id");
  }
  void TearDown() override {
    Reset();
    sdk::ServicesConfig::Set({});
    Screen::Reset();
  }
  // Starts from the current config, so the fixture's other settings stay. The parameter is a plain
  // function pointer: only lambdas without captures fit.
  void Configure(void (*change)(sdk::ServicesConfig&)) {
    auto config = sdk::ServicesConfig::Current();
    change(config);
    sdk::ServicesConfig::Set(config);
  }
  void Subscribe(RewardBasedVideoAd& video, Recorder& r) {
    video.OnAdLoaded().Add(r.Note("loaded"));
    video.OnAdFailedToLoad().Add(r.NoteText("failed"));
    video.OnAdOpening().Add(r.Note("opening"));
    // This event carries a Reward, so neither Note nor NoteText yields a handler of the right
    // type.
    video.OnAdRewarded().Add(SharedEvent<const Reward&>::Handler([&r](const Reward&) { r.Add("rewarded"); }));
    video.OnAdClosed().Add(r.Note("closed"));
    video.OnAdLeavingApplication().Add(r.Note("leaving"));
  }
};

TEST_F(MobileAdsTest, LoadsCompleteOnTheNetworksThreadAndFailWithTheConfiguredMessage) {
  Recorder r;
  InterstitialAd filled("unit-1");
  filled.OnAdLoaded().Add(r.Note("loaded"));
  EXPECT_EQ(filled.MediationAdapterClassName(), "");
  // With no delay the network's thread may finish before LoadAd returns, so "not inside the
  // call" is checked by the thread the event came on, below.
  filled.LoadAd(AdRequestBuilder().AddTestDevice("SIMULATOR").Build());
  ASSERT_TRUE(testwait::Until([&] { return r.Has(1); }));
  EXPECT_TRUE(filled.IsLoaded());
  EXPECT_EQ(filled.MediationAdapterClassName(), kAdapterClassName);
  EXPECT_FALSE(r.onCallerThread) << "never inside the call";

  Recorder f;
  InterstitialAd empty("");
  empty.OnAdFailedToLoad().Add(f.NoteText("failed"));
  empty.LoadAd({});
  Configure([](sdk::ServicesConfig& c) {
    c.adsFillRate = 0;
    c.adsErrorMessage = "nothing today";
  });
  InterstitialAd unfilled("unit-2");
  unfilled.OnAdFailedToLoad().Add(f.NoteText("failed"));
  unfilled.LoadAd({});
  ASSERT_TRUE(testwait::Until([&] { return f.Has(2); }));
  // The empty id is named as the cause even if the fill rate has dropped to 0 before that load
  // ends; the valid id gets the configured text. The failures arrive in the order of the loads.
  EXPECT_EQ(f.Events(), (std::vector<std::string>{"failed:Invalid ad unit id", "failed:nothing today"}));
  EXPECT_FALSE(unfilled.IsLoaded());

  Reset();  // not initialised any more
  Recorder u;
  InterstitialAd early("unit-3");
  early.OnAdFailedToLoad().Add(u.NoteText("failed"));
  // Without Initialize the load is still answered, through the same failure event.
  early.LoadAd({});
  ASSERT_TRUE(testwait::Until([&] { return u.Has(1); }));
  EXPECT_EQ(u.Events()[0], std::string("failed:") + kNotInitializedMessage);
}

TEST_F(MobileAdsTest, ARewardedVideoThatPlaysOutRewardsBeforeItCloses) {
  Recorder r;
  // There is one rewarded video object for all callers, so the unit id goes to LoadAd and not to a
  // constructor.
  auto& video = RewardBasedVideoAd::Instance();
  Subscribe(video, r);
  video.LoadAd({}, "rewarded-unit");
  ASSERT_TRUE(testwait::Until([&] { return video.IsLoaded(); }));

  video.Show();
  EXPECT_FALSE(video.IsLoaded()) << "spent from the moment it is shown";
  // One copy taken right after Show, so the checks below speak of a single moment while the video
  // runs on.
  const Overlay overlay = CurrentOverlay();
  EXPECT_EQ(overlay.kind, Overlay::Kind::RewardedVideo);
  EXPECT_EQ(overlay.adUnitId, "rewarded-unit");
  EXPECT_TRUE(overlay.closeButton);
  EXPECT_TRUE(overlay.rewardOnEnd);
  EXPECT_GT(overlay.secondsLeft, 0.0f);
  EXPECT_LE(overlay.secondsLeft, overlay.duration);

  // Nobody closes the overlay here: the 0.2 second video ends by itself, which brings the reward
  // and then the close. With loaded and opening that makes 4 events.
  ASSERT_TRUE(testwait::Until([&] { return r.Has(4); }));
  EXPECT_EQ(r.Events(), (std::vector<std::string>{"loaded", "opening", "rewarded", "closed"}));
  EXPECT_FALSE(CurrentOverlay().Showing());
  EXPECT_FALSE(r.onCallerThread);
}

TEST_F(MobileAdsTest, ClosingEarlyOrTheCloseWithoutRewardSettingGiveNoReward) {
  // At 30 seconds the video cannot play out before CloseOverlay, so no reward can be due.
  Configure([](sdk::ServicesConfig& c) { c.adsVideoSeconds = 30; });
  Recorder r;
  auto& video = RewardBasedVideoAd::Instance();
  Subscribe(video, r);
  video.LoadAd({}, "u");
  ASSERT_TRUE(testwait::Until([&] { return video.IsLoaded(); }));
  video.Show();
  // A click raises leaving but does not end the ad; the close still has to follow.
  ClickOverlay();
  CloseOverlay();
  ASSERT_TRUE(testwait::Until([&] { return r.Has(4); }));
  EXPECT_EQ(r.Events(), (std::vector<std::string>{"loaded", "opening", "leaving", "closed"}));

  // Now the video does play out, and only the setting withholds the reward. The Recorder keeps its
  // 4 events, so loaded, opening and closed bring it to 7.
  Configure([](sdk::ServicesConfig& c) {
    c.adsVideoSeconds = 0.05;
    c.adsCloseWithoutReward = true;
  });
  video.LoadAd({}, "u");
  ASSERT_TRUE(testwait::Until([&] { return video.IsLoaded(); }));
  video.Show();
  EXPECT_FALSE(CurrentOverlay().rewardOnEnd);
  ASSERT_TRUE(testwait::Until([&] { return r.Has(7); }));
  // Leaves time for a reward raised after the close to show up in the list.
  testwait::For(0.05);
  EXPECT_EQ(r.Events(), (std::vector<std::string>{"loaded", "opening", "leaving", "closed", "loaded", "opening", "closed"}));
}

TEST_F(MobileAdsTest, OnlyOneFullScreenAdShowsAtATime) {
  Configure([](sdk::ServicesConfig& c) { c.adsVideoSeconds = 30; });
  InterstitialAd first("a"), second("b");
  first.LoadAd({});
  second.LoadAd({});
  // Both must be loaded before either is shown, or the second show could be refused for want of an
  // ad.
  ASSERT_TRUE(testwait::Until([&] { return first.IsLoaded() && second.IsLoaded(); }));
  first.Show();
  second.Show();
  EXPECT_TRUE(second.IsLoaded()) << "the second show was refused and keeps its ad";
  EXPECT_EQ(CurrentOverlay().adUnitId, "a");
  EXPECT_EQ(CurrentOverlay().kind, Overlay::Kind::Interstitial);
  EXPECT_FALSE(CurrentOverlay().rewardOnEnd);
}

TEST_F(MobileAdsTest, BannersAreVisibleOnceLoadedUntilHiddenAndSilentOnceDestroyed) {
  Recorder r;
  // The two numbers are a place in dp, which the slot reports as AdPosition::Custom; the banner
  // further down uses a named position instead.
  BannerView banner("banner-unit", AdSizes::Banner, 2, 582);
  banner.OnAdLoaded().Add(r.Note("loaded"));
  banner.OnAdLeavingApplication().Add(r.Note("leaving"));
  EXPECT_TRUE(VisibleBanners().empty());
  banner.LoadAd({});
  ASSERT_TRUE(testwait::Until([&] { return r.Has(1); }));
  auto slots = VisibleBanners();
  ASSERT_EQ(slots.size(), 1u);
  EXPECT_EQ(slots[0].adUnitId, "banner-unit");
  EXPECT_EQ(slots[0].position, AdPosition::Custom);
  EXPECT_EQ(slots[0].xDp, 2);
  EXPECT_EQ(slots[0].yDp, 582);
  EXPECT_EQ(slots[0].heightDp, 50);
  ClickBanner(slots[0].id);
  ASSERT_TRUE(testwait::Until([&] { return r.Has(2); }));
  banner.Hide();
  EXPECT_TRUE(VisibleBanners().empty());

  // Long enough that a loaded sanitizer build still destroys the ad before its load is due.
  Configure([](sdk::ServicesConfig& c) { c.adsLoadDelaySeconds = 0.2; });
  Recorder late;
  BannerView gone("x", AdSizes::Banner, AdPosition::Top);
  gone.OnAdLoaded().Add(late.Note("loaded"));
  gone.LoadAd({});
  gone.Destroy();
  // Twice the load delay: a load that Destroy had not stopped would have been noted by now.
  testwait::For(0.4);
  EXPECT_TRUE(late.Events().empty());
}

TEST(AdSizeTest, SmartBannersTakeTheirHeightFromTheScreenAndSurviveAZeroDpi) {
  struct Case {
    int w, h;
    float dpi;
    int heightDp, widthDp;
  };
  // The height follows from the screen's height in dp, pixels * 160 / dpi: 1280 * 160 / 320 = 640
  // gives 50, and 2048 * 160 / 320 = 1024 gives 90. The width is converted the same way, 480 * 160
  // / 240 = 320. With dpi 0 the pixels are taken as dp, so nothing is divided by zero.
  const Case cases[] = {
      {240, 400, 160, 32, 240},    // 400 dp tall: the smallest height
      {720, 1280, 320, 50, 360},   // 640 dp
      {480, 800, 240, 50, 320},    // 533 dp at 1.5 px per dp
      {1536, 2048, 320, 90, 768},  // 1024 dp
      {1080, 1920, 0, 90, 1080},   // unknown dpi: one pixel per dp
  };
  for (const Case& c : cases) {
    Screen::SetSize(c.w, c.h, c.dpi);
    EXPECT_EQ(AdSizes::SmartBanner.Height(), c.heightDp) << c.w << "x" << c.h;
    EXPECT_EQ(AdSizes::SmartBanner.Width(), c.widthDp) << c.w << "x" << c.h;
  }
  EXPECT_EQ(AdSizes::MediumRectangle.Height(), 250);
  // This test has no fixture, so it puts the screen back itself.
  Screen::Reset();
}

}  // namespace
