// Builds, or reuses, the ad object for a network and format. Only AdMob has ad objects;
// for any other network nothing is built. State lives for the whole process. The ads
// service configures the handlers once, before any build, and calls the factory from
// one thread at a time.
#pragma once

#include <memory>
#include <string>

#include "ads/ad_interfaces.h"

namespace Framework::Service::Ads {

class AdFactory {
 public:
  AdFactory() = delete;
  using AdHandler = Framework::Interface::Ads::AdHandler;
  using IAdBanner = Framework::Interface::Ads::IAdBanner;
  using IAdInterstitial = Framework::Interface::Ads::IAdInterstitial;
  using IIAdRewarded = Framework::Interface::Ads::IIAdRewarded;
  using IAdPosition = Framework::Model::Ads::IAdPosition;
  using IAdSize = Framework::Model::Ads::IAdSize;
  using IAdType = Framework::Model::Ads::IAdType;

  static void configureBannerEvents(AdHandler onAdLoaded, AdHandler onAdFailedToLoad, AdHandler onAdLeaveApp);
  static void configureInterstitalEvents(AdHandler onAdLoaded, AdHandler onAdFailedToLoad, AdHandler onAdClosed,
                                         AdHandler onAdLeaveApp, AdHandler onAdShowing);
  static void configureRewardedAdEvents(AdHandler onAdLoaded, AdHandler onAdFailedToLoad, AdHandler onAdClosed,
                                        AdHandler onAdRewarded, AdHandler onAdLeaveApp, AdHandler onAdShowing);

  // The last banner is reused while network, id, size and position all match;
  // otherwise (destroying the last one if destroyIfNewAdType) an AdMob banner is made.
  // For other networks: the last banner unchanged, or none.
  static std::shared_ptr<IAdBanner> BuildBanner(IAdType adType, const std::string& adId, IAdSize adSize,
                                                IAdPosition adPosition, bool destroyIfNewAdType);
  // The last object is reused while its network and id match and it is loaded and not
  // shown; otherwise (destroying it if destroyIfNewAdType) an AdMob one is made. The id
  // is recorded in every case.
  static std::shared_ptr<IAdInterstitial> BuildInterstitial(IAdType adType, const std::string& adId,
                                                            bool destroyIfNewAdType);
  static std::shared_ptr<IIAdRewarded> BuildRewardedAd(IAdType adType, const std::string& adId,
                                                       bool destroyIfNewAdType);

  static std::string LatestBannerAdId();
  static std::string LatestInterstititalAdId();
  static std::string LatestRewardedAdId();

  // Forgets every object, id and handler (tests).
  static void Reset();
};

}  // namespace Framework::Service::Ads
