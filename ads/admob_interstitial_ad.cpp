/*
 * Holds one SDK interstitial at a time and turns its events into calls to the handler slots.
 * Create stores the unit id and handlers, Load builds the ad and requests it, and Show presents
 * it. Create must come before Load, which reads the stored id. The event callbacks hold weak
 * references, so an event that arrives after the wrapper is gone is dropped.
 */
#include "ads/admob_interstitial_ad.h"

namespace Framework::Service::Ads {
namespace MA = platform::MobileAds;

void AdmobInterstitalAd::Create(const std::string& adUnitId, const std::string&, AdHandler onLoaded,
                                AdHandler onFailedToLoad, AdHandler onClosed, AdHandler onAdLeavingApp,
                                AdHandler onAdShowing) {
  if (interstitial) interstitial->Destroy();
  onAdLoadedCB.Set(std::move(onLoaded));
  onAdFailedCB.Set(std::move(onFailedToLoad));
  onAdClosedCB.Set(std::move(onClosed));
  onAdLeavingApplicationCB.Set(std::move(onAdLeavingApp));
  onAdShowingCB.Set(std::move(onAdShowing));
  adId = adUnitId;
}

void AdmobInterstitalAd::Load(const IAdRequest& request) {
  if (interstitial) {
    interstitial->Destroy();
    interstitial.reset();
  }
  interstitial = std::make_shared<MA::InterstitialAd>(adId);

  // Filled only when a shared_ptr owns this object; otherwise the lock in each callback fails and
  // no event is delivered.
  std::weak_ptr<AdmobInterstitalAd> self = weak_from_this();
  // The callbacks are stored in the ad's own events, so a shared_ptr here would make the ad keep
  // itself alive.
  std::weak_ptr<MA::InterstitialAd> ad = interstitial;
  auto adapter = [ad] {
    auto a = ad.lock();
    return a ? a->MediationAdapterClassName() : std::string();
  };
  using Plain = platform::SharedEvent<>::Handler;
  interstitial->OnAdLoaded().Add(Plain([self, adapter] {
    if (auto me = self.lock()) me->onAdLoadedCB.Call(adapter());
  }));
  interstitial->OnAdFailedToLoad().Add(platform::SharedEvent<const std::string&>::Handler(
      [self](const std::string& message) {
        if (auto me = self.lock()) me->onAdFailedCB.Call(message);
      }));
  interstitial->OnAdClosed().Add(Plain([self, adapter] {
    if (auto me = self.lock()) me->onAdClosedCB.Call(adapter());
  }));
  interstitial->OnAdOpening().Add(Plain([self, adapter] {
    if (auto me = self.lock()) {
      // Set before the handler runs, so a handler that asks IsLoaded already gets false.
      me->_isShowed = true;
      me->onAdShowingCB.Call(adapter());
    }
  }));
  interstitial->OnAdLeavingApplication().Add(Plain([self, adapter] {
    if (auto me = self.lock()) me->onAdLeavingApplicationCB.Call(adapter());
  }));
  // Requested after all subscriptions, so the outcome cannot arrive before a handler is attached.
  interstitial->LoadAd(ToSdkRequest(request));
  _isShowed = false;
}

bool AdmobInterstitalAd::IsLoaded() const { return interstitial && interstitial->IsLoaded() && !_isShowed; }

void AdmobInterstitalAd::Show() {
  if (interstitial) interstitial->Show();
}

void AdmobInterstitalAd::Destroy() {
  if (!interstitial) return;
  interstitial->Destroy();
  interstitial.reset();
}

}  // namespace Framework::Service::Ads
