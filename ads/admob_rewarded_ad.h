// An AdMob rewarded video. The SDK has one rewarded-video object for the whole process;
// the first instance ever created subscribes to its events, and every event reaches
// the handlers (and sets IsShowed) of that first instance for the rest of the process.
// Later instances keep their own unit id and handlers but hear nothing themselves; the
// factory gives all of them the same handlers, so the service hears each event once.
#pragma once

#include <atomic>
#include <memory>

#include "ads/ad_interfaces.h"
#include "ads/admob_support.h"
#include "platform/sdk/mobile_ads.h"

namespace Framework::Service::Ads {

class AdmobRewardedAd : public Framework::Interface::Ads::IIAdRewarded,
                        public std::enable_shared_from_this<AdmobRewardedAd> {
 public:
  using AdHandler = Framework::Interface::Ads::AdHandler;

  void Create(const std::string& adUnitId, const std::string& secretKey, AdHandler onLoaded, AdHandler onFailedToLoad,
              AdHandler onClosed, AdHandler onRewarded, AdHandler onAdLeavingApp, AdHandler onAdShowing) override;
  void Load(const IAdRequest& request) override;
  bool IsLoaded() const override;
  void Show() override;
  void Destroy() override {}
  bool IsShowed() const override { return _isShowed; }
  void SetIsShowed(bool value) override { _isShowed = value; }
  IAdType adType() const override { return IAdType::Admob; }

  // Forgets the shared SDK object so the next Create subscribes again (tests, together
  // with platform::MobileAds::Reset, which drops the old subscription).
  static void ResetShared();

 private:
  static std::atomic<platform::MobileAds::RewardBasedVideoAd*> rewardedAd;

  std::string adUID;
  std::atomic<bool> _isShowed{false};
  AdHandlerSlot onAdLoadedCB;
  AdHandlerSlot onAdFailedCB;
  AdHandlerSlot onAdClosedCB;
  AdHandlerSlot onAdRewardedCB;
  AdHandlerSlot onAdShowingCB;
  AdHandlerSlot onAdLeavingApplicationCB;
};

}  // namespace Framework::Service::Ads
