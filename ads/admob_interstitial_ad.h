// An AdMob interstitial. Every Load discards the SDK interstitial held so far (also a
// loaded one) and makes a new one; an ad counts as loaded only until it has opened.
#pragma once

#include <atomic>
#include <memory>

#include "ads/ad_interfaces.h"
#include "ads/admob_support.h"
#include "platform/sdk/mobile_ads.h"

namespace Framework::Service::Ads {

class AdmobInterstitalAd : public Framework::Interface::Ads::IAdInterstitial,
                           public std::enable_shared_from_this<AdmobInterstitalAd> {
 public:
  using AdHandler = Framework::Interface::Ads::AdHandler;

  void Create(const std::string& adUnitId, const std::string& secretKey, AdHandler onLoaded, AdHandler onFailedToLoad,
              AdHandler onClosed, AdHandler onAdLeavingApp, AdHandler onAdShowing) override;
  void Load(const IAdRequest& request) override;
  bool IsLoaded() const override;
  void Show() override;
  void Destroy() override;
  bool IsShowed() const override { return _isShowed; }
  void SetIsShowed(bool value) override { _isShowed = value; }
  IAdType adType() const override { return IAdType::Admob; }

 private:
  std::shared_ptr<platform::MobileAds::InterstitialAd> interstitial;
  std::string adId;
  std::atomic<bool> _isShowed{false};  // set on the network's thread when the ad opens
  AdHandlerSlot onAdLoadedCB;
  AdHandlerSlot onAdFailedCB;
  AdHandlerSlot onAdClosedCB;
  AdHandlerSlot onAdShowingCB;
  AdHandlerSlot onAdLeavingApplicationCB;
};

}  // namespace Framework::Service::Ads
