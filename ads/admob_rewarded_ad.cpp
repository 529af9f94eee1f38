/*
 * Routes calls from the wrapper instances to the SDK's one rewarded video, and its events to the
 * handler slots of the instance that subscribed. Create fills the slots and subscribes if the
 * shared pointer is still null. Load, IsLoaded and Show go through that pointer; while it is null,
 * they do nothing or report false.
 */
#include "ads/admob_rewarded_ad.h"

namespace Framework::Service::Ads {
namespace MA = platform::MobileAds;

std::atomic<MA::RewardBasedVideoAd*> AdmobRewardedAd::rewardedAd{nullptr};

void AdmobRewardedAd::Create(const std::string& adUnitId, const std::string&, AdHandler onLoaded,
                             AdHandler onFailedToLoad, AdHandler onClosed, AdHandler onRewarded,
                             AdHandler onAdLeavingApp, AdHandler onAdShowing) {
  adUID = adUnitId;
  onAdLoadedCB.Set(std::move(onLoaded));
  onAdFailedCB.Set(std::move(onFailedToLoad));
  onAdClosedCB.Set(std::move(onClosed));
  onAdRewardedCB.Set(std::move(onRewarded));
  onAdLeavingApplicationCB.Set(std::move(onAdLeavingApp));
  onAdShowingCB.Set(std::move(onAdShowing));
  // Later instances stop here with their own id and handlers stored; a second subscription would
  // report each event once more.
  if (rewardedAd.load()) return;

  MA::RewardBasedVideoAd& video = MA::RewardBasedVideoAd::Instance();
  rewardedAd = &video;
  // The SDK object holds its first subscriber for the life of the process.
  std::shared_ptr<AdmobRewardedAd> me = shared_from_this();
  auto adapter = [&video] { return video.MediationAdapterClassName(); };
  using Plain = platform::SharedEvent<>::Handler;
  video.OnAdLoaded().Add(Plain([me, adapter] { me->onAdLoadedCB.Call(adapter()); }));
  // The failure handler gets the SDK's message, where the other handlers get the mediation
  // adapter's class name.
  video.OnAdFailedToLoad().Add(platform::SharedEvent<const std::string&>::Handler(
      [me](const std::string& message) { me->onAdFailedCB.Call(message); }));
  video.OnAdOpening().Add(Plain([me, adapter] {
    me->_isShowed = true;
    me->onAdShowingCB.Call(adapter());
  }));
  video.OnAdClosed().Add(Plain([me, adapter] { me->onAdClosedCB.Call(adapter()); }));
  // The reward's content is dropped; the handler learns only that one was earned and through which
  // adapter.
  video.OnAdRewarded().Add(platform::SharedEvent<const MA::Reward&>::Handler(
      [me, adapter](const MA::Reward&) { me->onAdRewardedCB.Call(adapter()); }));
  video.OnAdLeavingApplication().Add(Plain([me, adapter] { me->onAdLeavingApplicationCB.Call(adapter()); }));
}

void AdmobRewardedAd::Load(const IAdRequest& request) {
  MA::RewardBasedVideoAd* video = rewardedAd.load();
  if (!video) return;
  // The unit id travels with each request, so this instance's id applies even when another
  // instance holds the subscription.
  video->LoadAd(ToSdkRequest(request), adUID);
  _isShowed = false;
}

bool AdmobRewardedAd::IsLoaded() const {
  MA::RewardBasedVideoAd* video = rewardedAd.load();
  return video && video->IsLoaded();
}

void AdmobRewardedAd::Show() {
  if (MA::RewardBasedVideoAd* video = rewardedAd.load()) video->Show();
}

void AdmobRewardedAd::ResetShared() { rewardedAd = nullptr; }

}  // namespace Framework::Service::Ads
