/*
 * Wraps one SDK banner view: Create picks size and place, builds the view and connects its events
 * to the handler slots, after which Load, Show and Hide pass through to it. Those calls do nothing
 * before Create or after Destroy. Computed sizes and coordinates use the screen and the stored
 * margins as they are during Create, so a later change of either takes effect only with a new
 * Create.
 */
#include "ads/admob_banner_ad.h"

#include "app/constants.h"
#include "platform/data/prefs.h"
#include "platform/render/screen.h"
#include "util/rounding.h"

namespace Framework::Service::Ads {
namespace MA = platform::MobileAds;

namespace {

float Density() { return MA::PixelsPerDp(); }
// Height limits and pixel heights use this rounded density, while widths and coordinates divide by
// the exact one: a density of 2.625 gives 3 here.
int Scale() { return Utils::RoundToInt32(Density()); }

int PaddingX() {
  return platform::PlayerPrefs::GetInt(Framework::C::Padding_Banner_X_Value_Key, Framework::C::DefaultPaddingBannerXValue);
}
int PaddingY() {
  return platform::PlayerPrefs::GetInt(Framework::C::Padding_Banner_Y_Value_Key, Framework::C::DefaultPaddingBannerYValue);
}

MA::AdSize SdkSize(IAdSize size) {
  switch (size) {
    case IAdSize::MediumRectangle: return MA::AdSizes::MediumRectangle;
    case IAdSize::IABBanner: return MA::AdSizes::IABBanner;
    case IAdSize::Leaderboard: return MA::AdSizes::Leaderboard;
    case IAdSize::SmartBanner: return MA::AdSizes::SmartBanner;
    case IAdSize::Custom: return AdmobBannerAd::calculateAdSize(PaddingX());
    case IAdSize::Banner: break;
  }
  return MA::AdSizes::Banner;
}

}  // namespace

// On a 1080 x 1920 screen at density 3 with no margin, the width is 1080 / 3 = 360 and the height
// 50, since 1920 lies between 1200 and 2160.
MA::AdSize AdmobBannerAd::calculateAdSize(int paddingX) {
  const int s = Scale();
  const int w = platform::Screen::width();
  const int h = platform::Screen::height();
  const int width = Utils::RoundToInt32((w - 2.0 * paddingX) / Density());
  int height;
  if (h <= 400 * s) {
    height = 32;
  } else if (h <= 720 * s) {
    height = 50;
  } else {
    // The division drops the fraction: 2560 / 1600 gives 1 and so 90, while 2400 / 1080 gives 2
    // and so 50.
    height = (w > 0 && h / w < 2) ? 90 : 50;
  }
  return MA::AdSize{width, height};
}

// The aspect ratio plays no part here, unlike in the custom size: 2400 px at scale 3 gives 90 * 3
// = 270 px.
int AdmobBannerAd::calculateSmartBannerHeight() {
  const int s = Scale();
  const int h = platform::Screen::height();
  const int height = h <= 400 * s ? 32 : h > 720 * s ? 90 : 50;
  return height * s;
}

int AdmobBannerAd::calculateBannerHeightInPixels(const MA::AdSize& size) {
  if (size.smart) return calculateSmartBannerHeight();
  return size.Height() * Scale();
}

// Example: at density 3 on a 1920 px high screen, a banner 50 units high with margin y 30 gets y =
// (1920 - (150 + 30)) / 3 = 580.
std::pair<int, int> AdmobBannerAd::calculateCustomPosition(const MA::AdSize& size) {
  const double density = Density();
  const int bannerHeight = calculateBannerHeightInPixels(size);
  const int x = Utils::RoundToInt32(PaddingX() / density);
  const int y = Utils::RoundToInt32((platform::Screen::height() - (bannerHeight + PaddingY())) / density);
  return {x, y};
}

void AdmobBannerAd::Create(const std::string& adUnitId, IAdSize adSize, IAdPosition position, const std::string&,
                           AdHandler onLoaded, AdHandler onFailedToLoad, AdHandler onAdLeavingApp) {
  // A repeated Create has to destroy the old view before the pointer to it is overwritten.
  if (banner) banner->Destroy();
  onAdLoadedCB.Set(std::move(onLoaded));
  onAdFailedCB.Set(std::move(onFailedToLoad));
  onAdLeavingApplicationCB.Set(std::move(onAdLeavingApp));

  const MA::AdSize size = SdkSize(adSize);
  if (position == IAdPosition::Custom) {
    const auto [x, y] = calculateCustomPosition(size);
    banner = std::make_shared<MA::BannerView>(adUnitId, size, x, y);
  } else {
    banner = std::make_shared<MA::BannerView>(adUnitId, size,
                                              position == IAdPosition::Top ? MA::AdPosition::Top : MA::AdPosition::Bottom);
  }

  // The network's thread raises these; neither this object nor the view may still be
  // there by then.
  std::weak_ptr<AdmobBannerAd> self = weak_from_this();
  // The view's own events hold the closures below, so a strong pointer here would let the view
  // keep itself alive.
  std::weak_ptr<MA::BannerView> view = banner;
  auto adapter = [view] {
    auto v = view.lock();
    return v ? v->MediationAdapterClassName() : std::string();
  };
  banner->OnAdLoaded().Add(platform::SharedEvent<>::Handler([self, adapter] {
    if (auto me = self.lock()) me->onAdLoadedCB.Call(adapter());
  }));
  banner->OnAdFailedToLoad().Add(platform::SharedEvent<const std::string&>::Handler([self](const std::string& message) {
    if (auto me = self.lock()) me->onAdFailedCB.Call(message);
  }));
  banner->OnAdLeavingApplication().Add(platform::SharedEvent<>::Handler([self, adapter] {
    if (auto me = self.lock()) me->onAdLeavingApplicationCB.Call(adapter());
  }));
}

void AdmobBannerAd::Load(const IAdRequest& request) {
  if (banner) banner->LoadAd(ToSdkRequest(request));
}

void AdmobBannerAd::Show() {
  if (banner) banner->Show();
}

void AdmobBannerAd::Hide() {
  if (banner) banner->Hide();
}

void AdmobBannerAd::Destroy() {
  if (!banner) return;
  banner->Destroy();
  banner.reset();
}

}  // namespace Framework::Service::Ads
