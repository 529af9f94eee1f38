/*
 * Plays a rewarded video ad from load to early close and checks what the overlay draws by reading
 * the last recorded frame. The fixture gives it fixed ad timings, a fixed screen size and a
 * recording render backend. The test then alternates ad or touch calls with engine frames, because
 * the recorder shows a change only once a frame has been rendered.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "platform/backends/headless/render_recorder.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/sdk/ad_overlay_view.h"
#include "platform/sdk/mobile_ads.h"
#include "platform/sdk/services_config.h"
#include "support/wait.h"

using namespace platform;

namespace {

class AdOverlayViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MobileAds::Reset();
    sdk::ServicesConfig config;
    // No load delay keeps the wait for IsLoaded short; the 30 seconds are the number the countdown
    // text must start from.
    config.adsLoadDelaySeconds = 0;
    config.adsVideoSeconds = 30;
    sdk::ServicesConfig::Set(config);
    MobileAds::Initialize("app-id");
    Screen::SetSize(1080, 1920, 420);
    Render::SetBackend(recorder);
    view = AdOverlayView::Create();
  }
  void TearDown() override {
    MobileAds::Reset();
    sdk::ServicesConfig::Set({});
    Screen::Reset();
  }
  std::string Texts() const {
    // Ends each text with '|', so a search for "Reward in 30 s|" must match up to the end of an
    // item.
    std::string all;
    for (const UiItem& u : recorder->last().ui) {
      if (u.kind == UiKind::Text) all += std::string(recorder->last().Text(u)) + "|";
    }
    return all;
  }

  Engine engine;
  std::shared_ptr<RenderRecorder> recorder = std::make_shared<RenderRecorder>();
  AdOverlayView* view = nullptr;
};

TEST_F(AdOverlayViewTest, ARewardedVideoShowsItsCountdownAndTheCloseButtonEndsIt) {
  engine.Run(2);
  EXPECT_TRUE(recorder->last().ui.empty());  // nothing while no ad shows

  auto& video = MobileAds::RewardBasedVideoAd::Instance();
  std::atomic<int> rewards{0}, closes{0};
  video.OnAdRewarded().Add(SharedEvent<const MobileAds::Reward&>::Handler([&](const MobileAds::Reward&) { ++rewards; }));
  video.OnAdClosed().Add(SharedEvent<>::Handler([&] { ++closes; }));
  video.LoadAd({}, "unit");
  ASSERT_TRUE(testwait::Until([&] { return video.IsLoaded(); }));
  video.Show();
  engine.Run(2);
  EXPECT_NE(Texts().find("Rewarded video|"), std::string::npos) << Texts();
  EXPECT_NE(Texts().find("Reward in 30 s|"), std::string::npos) << Texts();
  // Over every other canvas, and dimming the whole screen.
  const UiItem& dim = recorder->last().ui.front();
  EXPECT_EQ(dim.canvasOrder, AdOverlayView::SortingOrder);
  EXPECT_EQ(dim.rect, glm::vec4(0, 0, 1080, 1920));

  // A tap on the close button (the panel's top-right corner).
  const UiItem* close = nullptr;
  for (const UiItem& u : recorder->last().ui) {
    if (recorder->NameOf(u.objectId) == "Panel/Close") close = &u;
  }
  ASSERT_NE(close, nullptr);
  // The rect holds x, y, width and height, so half the size added to the corner gives the centre.
  const glm::vec2 at(close->rect.x + close->rect.z / 2, close->rect.y + close->rect.w / 2);
  Input::Feed().TouchBegin(0, at);
  Input::Feed().TouchEnd(0, at, 1);
  engine.Run(3);
  // The close event is polled for, not expected at once; the frame after it lets the overlay
  // render without the ad.
  ASSERT_TRUE(testwait::Until([&] { return closes.load() == 1; }));
  EXPECT_EQ(rewards.load(), 0);  // closed early: no reward
  engine.Run(1);
  EXPECT_TRUE(recorder->last().ui.empty());
}

}  // namespace
