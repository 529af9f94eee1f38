/*
 * Takes one rewarded video from request to result through the ads service. ShowVideoAds registers
 * two handlers and shows the video, the handlers set atomic flags, and Update turns the flags into
 * a success or failure callback. Awake and OnDestroy maintain the single instance.
 */
#include "ads/ads_reward_helper.h"

#include "ads/i_ads_service.h"
#include "app/g.h"
#include "platform/core/engine.h"

namespace Framework::Service::Ads {
namespace {

platform::ObjectRef<AdsRewardHelper>& TheInstance() {
  static platform::ObjectRef<AdsRewardHelper> instance;
  return instance;
}

using Handler = Framework::Interface::Ads::AdEventHandler;

}  // namespace

AdsRewardHelper* AdsRewardHelper::Instance() { return TheInstance().get(); }

void AdsRewardHelper::Awake() {
  AdsRewardHelper* current = Instance();
  if (!current) {
    TheInstance() = this;
    if (!gameObject().parent()) gameObject().engine().DontDestroyOnLoad(&gameObject());
  } else if (&current->gameObject() != &gameObject()) {
    // Reached only for a different scene object; a second component on the current instance's own
    // object is left alone.
    gameObject().engine().Destroy(&gameObject());
  }
}

void AdsRewardHelper::OnDestroy() {
  // A duplicate being destroyed leaves the current instance in place.
  if (Instance() == this) TheInstance() = nullptr;
  // A video still showing must not call into a component that is gone.
  if (G::HasAdsService()) {
    G::AdsService().RemoveRewardedAdReceivedRewardEvent(Handler::Of<&AdsRewardHelper::onRewardAdReceivedRewards>(this));
    G::AdsService().RemoveRewardedAdClosedEvent(Handler::Of<&AdsRewardHelper::onRewardAdClosed>(this));
  }
}

void AdsRewardHelper::ShowVideoAds() {
  auto& ads = G::AdsService();
  if (ads.IsRewardedAdLoaded()) {
    // Cleared before showing, so a reward left from an earlier video cannot count for this one.
    _isReceivedReward = false;
    ads.AddRewardedAdReceivedRewardEvent(Handler::Of<&AdsRewardHelper::onRewardAdReceivedRewards>(this));
    ads.AddRewardedAdClosedEvent(Handler::Of<&AdsRewardHelper::onRewardAdClosed>(this));
    ads.ShowRewardedAd();
    return;
  }
  ads.LoadRewardedAd();
  if (OnNoAds) OnNoAds();
}

void AdsRewardHelper::ClearAllEvents() {
  OnWatchAdsSuccess = nullptr;
  OnWatchAdsFailed = nullptr;
  OnNoAds = nullptr;
}

void AdsRewardHelper::onRewardAdReceivedRewards(const std::string&) { _isReceivedReward = true; }

void AdsRewardHelper::onRewardAdClosed(const std::string&) {
  auto& ads = G::AdsService();
  ads.LoadRewardedAd();
  ads.RemoveRewardedAdReceivedRewardEvent(Handler::Of<&AdsRewardHelper::onRewardAdReceivedRewards>(this));
  ads.RemoveRewardedAdClosedEvent(Handler::Of<&AdsRewardHelper::onRewardAdClosed>(this));
  // Set last: once Update sees it, a callback may call ShowVideoAds, and removals running after
  // that could take away the new registrations.
  _isRewardAdClose = true;
}

void AdsRewardHelper::Update() {
  // Taking the flag with exchange gives each close one result: a close with a reward calls
  // OnWatchAdsSuccess, a close alone OnWatchAdsFailed, and a reward without a close stays
  // recorded.
  if (!_isRewardAdClose.exchange(false)) return;
  if (_isReceivedReward.exchange(false)) {
    if (OnWatchAdsSuccess) OnWatchAdsSuccess();
  } else if (OnWatchAdsFailed) {
    OnWatchAdsFailed();
  }
}

}  // namespace Framework::Service::Ads
