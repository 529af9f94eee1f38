// An AdMob banner: one SDK banner view, made with a named position or at coordinates
// computed from the screen and the banner margin preferences.
//
// Screen arithmetic (pixels in, density-independent units out), with density =
// dpi / 160 and s = round(density):
//   custom size      width  = round((screen width - 2 * margin x) / density)
//                    height = 32 up to 400*s px of screen height, 50 up to 720*s,
//                             then 90 if screen height / width (integer) is below 2, else 50
//   custom position  x = round(margin x / density)
//                    y = round((screen height - (banner height px + margin y)) / density)
// round is to the nearest integer, a half going to the even neighbour. A screen that
// reports a dpi of 0 or less counts as 160 dpi (platform::MobileAds::kFallbackDpi), and
// one that reports a width of 0 counts as a tall phone screen, so nothing divides by 0.
#pragma once

#include <memory>

#include "ads/ad_interfaces.h"
#include "ads/admob_support.h"
#include "platform/sdk/mobile_ads.h"

namespace Framework::Service::Ads {

class AdmobBannerAd : public Framework::Interface::Ads::IAdBanner,
                      public std::enable_shared_from_this<AdmobBannerAd> {
 public:
  using AdHandler = Framework::Interface::Ads::AdHandler;

  void Create(const std::string& adUnitId, IAdSize adSize, IAdPosition position, const std::string& secretKey,
              AdHandler onLoaded, AdHandler onFailedToLoad, AdHandler onAdLeavingApp) override;
  void Load(const IAdRequest& request) override;
  void Show() override;
  void Hide() override;
  void Destroy() override;
  IAdType adType() const override { return IAdType::Admob; }

  // The SDK view this object holds (tests, front ends); none before Create.
  const platform::MobileAds::BannerView* View() const { return banner.get(); }

  // The arithmetic above, on the current screen.
  static platform::MobileAds::AdSize calculateAdSize(int paddingX);
  static int calculateBannerHeightInPixels(const platform::MobileAds::AdSize& size);
  static int calculateSmartBannerHeight();
  // The custom position's x and y (density-independent) for a banner of that size.
  static std::pair<int, int> calculateCustomPosition(const platform::MobileAds::AdSize& size);

 private:
  std::shared_ptr<platform::MobileAds::BannerView> banner;
  AdHandlerSlot onAdLoadedCB;
  AdHandlerSlot onAdFailedCB;
  AdHandlerSlot onAdLeavingApplicationCB;
};

}  // namespace Framework::Service::Ads
