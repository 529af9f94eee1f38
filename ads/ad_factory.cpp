/*
 * Hands out banner, interstitial and rewarded ad objects, keeping the last one of each format and
 * its id in one process-wide record. A build call first tries to reuse that object, then
 * optionally destroys it, and for AdMob creates a replacement wired to the handlers configured for
 * its format. Handlers are copied at creation, so an ad that exists already keeps the ones it got,
 * whatever is configured later. Nothing here locks, which is why calls must not overlap.
 */
#include "ads/ad_factory.h"

#include "ads/admob_banner_ad.h"
#include "ads/admob_interstitial_ad.h"
#include "ads/admob_rewarded_ad.h"

namespace Framework::Service::Ads {
namespace {

// Ids and, for banners, size and position are kept here because the reuse tests need them and the
// ad interfaces have no getters for them.
struct State {
  std::shared_ptr<AdFactory::IIAdRewarded> lastRewardedAd;
  std::string lastRewardedAdId;
  std::shared_ptr<AdFactory::IAdInterstitial> lastInterstitialAd;
  std::string lastInterstitialAdId;
  std::shared_ptr<AdFactory::IAdBanner> lastBannerAd;
  std::string lastBannerAdId;
  IAdSize lastBannerAdSize = IAdSize::Banner;
  IAdPosition lastBannerAdPosition = IAdPosition::Top;
  AdFactory::AdHandler onBannerAdLoadedCB, onBannerAdFailedCB, onBannerAdLeaveAppCB;
  AdFactory::AdHandler onInterstitialAdLoadedCB, onInterstitialAdFailedCB, onInterstitialAdClosedCB,
      onInterstitialAdShowingCB, onInterstitialAdLeaveAppCB;
  AdFactory::AdHandler onRewardedAdLoadedCB, onRewardedAdFailedCB, onRewardedAdClosedCB, onRewardedAdRewardedCB,
      onRewardedAdShowingCB, onRewardedAdLeaveAppCB;
};

// Built on first use, so a call from another file's static initialiser still finds it constructed.
State& S() {
  static State state;
  return state;
}

// Reuse test shared by interstitials and rewarded videos.
template <typename Ad>
bool Reusable(const std::shared_ptr<Ad>& last, IAdType adType, const std::string& lastId, const std::string& adId) {
  // Callers must rule out a null last object first. A loaded ad that has already opened fails the
  // test, so asking for the same id after a showing builds a fresh ad.
  return last->adType() == adType && lastId == adId && last->IsLoaded() && !last->IsShowed();
}

}  // namespace

void AdFactory::configureBannerEvents(AdHandler onAdLoaded, AdHandler onAdFailedToLoad, AdHandler onAdLeaveApp) {
  S().onBannerAdLoadedCB = std::move(onAdLoaded);
  S().onBannerAdFailedCB = std::move(onAdFailedToLoad);
  S().onBannerAdLeaveAppCB = std::move(onAdLeaveApp);
}

// All handlers share one type, so the compiler accepts a swapped pair. The leave-app handler comes
// before the showing one here, the same order that Create takes.
void AdFactory::configureInterstitalEvents(AdHandler onAdLoaded, AdHandler onAdFailedToLoad, AdHandler onAdClosed,
                                           AdHandler onAdLeaveApp, AdHandler onAdShowing) {
  S().onInterstitialAdLoadedCB = std::move(onAdLoaded);
  S().onInterstitialAdFailedCB = std::move(onAdFailedToLoad);
  S().onInterstitialAdClosedCB = std::move(onAdClosed);
  S().onInterstitialAdLeaveAppCB = std::move(onAdLeaveApp);
  S().onInterstitialAdShowingCB = std::move(onAdShowing);
}

void AdFactory::configureRewardedAdEvents(AdHandler onAdLoaded, AdHandler onAdFailedToLoad, AdHandler onAdClosed,
                                          AdHandler onAdRewarded, AdHandler onAdLeaveApp, AdHandler onAdShowing) {
  S().onRewardedAdLoadedCB = std::move(onAdLoaded);
  S().onRewardedAdFailedCB = std::move(onAdFailedToLoad);
  S().onRewardedAdClosedCB = std::move(onAdClosed);
  S().onRewardedAdRewardedCB = std::move(onAdRewarded);
  S().onRewardedAdLeaveAppCB = std::move(onAdLeaveApp);
  S().onRewardedAdShowingCB = std::move(onAdShowing);
}

std::shared_ptr<AdFactory::IAdBanner> AdFactory::BuildBanner(IAdType adType, const std::string& adId, IAdSize adSize,
                                                             IAdPosition adPosition, bool destroyIfNewAdType) {
  State& s = S();
  // Another network leaves the banner, its id and its placement untouched, unlike the full-screen
  // builds, which record the id regardless.
  if (adType != IAdType::Admob) return s.lastBannerAd;
  // There is no loaded test, so a banner that is still loading is reused too. Moving the same id
  // from Top to Bottom fails the position test and makes a new banner.
  if (s.lastBannerAd && s.lastBannerAd->adType() == IAdType::Admob && s.lastBannerAdId == adId &&
      s.lastBannerAdSize == adSize && s.lastBannerAdPosition == adPosition) {
    return s.lastBannerAd;
  }
  // Despite its name, the flag does not depend on a change of network: it destroys the last banner
  // whenever that one is not reused, for instance when only the id changed. Without it the factory
  // just drops its pointer, and other holders keep the old banner.
  if (s.lastBannerAd && destroyIfNewAdType) s.lastBannerAd->Destroy();
  // Shared ownership must exist before Create, which takes a weak pointer to the object for its
  // event handlers.
  auto banner = std::make_shared<AdmobBannerAd>();
  s.lastBannerAd = banner;
  banner->Create(adId, adSize, adPosition, "", s.onBannerAdLoadedCB, s.onBannerAdFailedCB, s.onBannerAdLeaveAppCB);
  s.lastBannerAdId = adId;
  s.lastBannerAdSize = adSize;
  s.lastBannerAdPosition = adPosition;
  return s.lastBannerAd;
}

std::shared_ptr<AdFactory::IAdInterstitial> AdFactory::BuildInterstitial(IAdType adType, const std::string& adId,
                                                                         bool destroyIfNewAdType) {
  State& s = S();
  if (s.lastInterstitialAd) {
    if (Reusable(s.lastInterstitialAd, adType, s.lastInterstitialAdId, adId)) return s.lastInterstitialAd;
    // An ad with the same id that is still loading is not reusable either, so a second request
    // during the load destroys it here when the flag is set.
    if (destroyIfNewAdType) s.lastInterstitialAd->Destroy();
  }
  if (adType == IAdType::Admob) {
    auto ad = std::make_shared<AdmobInterstitalAd>();
    s.lastInterstitialAd = ad;
    ad->Create(adId, "", s.onInterstitialAdLoadedCB, s.onInterstitialAdFailedCB, s.onInterstitialAdClosedCB,
               s.onInterstitialAdLeaveAppCB, s.onInterstitialAdShowingCB);
  }
  s.lastInterstitialAdId = adId;
  return s.lastInterstitialAd;
}

std::shared_ptr<AdFactory::IIAdRewarded> AdFactory::BuildRewardedAd(IAdType adType, const std::string& adId,
                                                                    bool destroyIfNewAdType) {
  State& s = S();
  if (s.lastRewardedAd) {
    if (Reusable(s.lastRewardedAd, adType, s.lastRewardedAdId, adId)) return s.lastRewardedAd;
    if (destroyIfNewAdType) s.lastRewardedAd->Destroy();
  }
  if (adType == IAdType::Admob) {
    auto ad = std::make_shared<AdmobRewardedAd>();
    s.lastRewardedAd = ad;
    ad->Create(adId, "", s.onRewardedAdLoadedCB, s.onRewardedAdFailedCB, s.onRewardedAdClosedCB,
               s.onRewardedAdRewardedCB, s.onRewardedAdLeaveAppCB, s.onRewardedAdShowingCB);
  }
  s.lastRewardedAdId = adId;
  return s.lastRewardedAd;
}

std::string AdFactory::LatestBannerAdId() { return S().lastBannerAdId; }
std::string AdFactory::LatestInterstititalAdId() { return S().lastInterstitialAdId; }
std::string AdFactory::LatestRewardedAdId() { return S().lastRewardedAdId; }

// The Destroy calls come before the assignment, which drops the factory's pointers and leaves
// every handler empty; the configure calls are needed again before the next build.
void AdFactory::Reset() {
  if (S().lastBannerAd) S().lastBannerAd->Destroy();
  if (S().lastInterstitialAd) S().lastInterstitialAd->Destroy();
  S() = State{};
  AdmobRewardedAd::ResetShared();
}

}  // namespace Framework::Service::Ads
