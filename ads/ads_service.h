// The game's single advertising service: initialises the mobile-ads SDK, keeps the ad
// configuration (stored under "AdConfigurationKey", else the default asset
// "Ads/androidAdConfigurationData"), draws a network and an ad unit for every load
// request, drives banners, interstitials and rewarded videos through AdFactory's
// objects, and forwards every ad event to the handlers registered for it.
//
// Threads: interface operations come from the frame thread, and the loads that event
// handlers start (an interstitial closing, the rewarded-ad utility's close) come from
// the ads network's thread; one lock serialises them. Events are raised on the ads
// network's thread without that lock held. ReloadBanner starts a timed sequence and
// belongs to the frame thread. The event lists are class-wide, shared by every
// instance for the life of the process.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "ads/ad_configuration_data.h"
#include "ads/ad_interfaces.h"
#include "ads/ad_network_data.h"
#include "ads/i_ads_service.h"
#include "ads/prioritised_random_generator.h"
#include "app/service.h"

namespace Framework::Service::Ads {

using Framework::Interface::Ads::AdEventHandler;
using Framework::Model::Ads::AdConfigurationData;
using Framework::Model::Ads::AdNetworkList;
using Framework::Model::Ads::IAdPosition;
using Framework::Model::Ads::IAdSize;
using Framework::Model::Ads::IAdType;

class AdsService : public Framework::Service::BaseService, public Framework::Interface::Ads::IAdsService {
 public:
  using AdEvent = platform::SharedEvent<const std::string&>;

  AdsService();

  platform::Routine Initialize() override;

  void UpdateConfiguration(const AdConfigurationData& configData, bool forceSave) override;
  AdConfigurationData GetConfiguration() override;
  void SetAutoLoadAndShowBanner(bool autoLoad) override;
  void LoadBanner() override;
  void LoadBanner(IAdPosition adPosition) override;
  void ShowBanner() override;
  void HideBanner() override;
  void LoadInterstitial() override;
  bool IsInterstitialLoaded() override;
  void ShowInterstitial() override;
  void LoadRewardedAd() override;
  bool IsRewardedAdLoaded() override;
  void ShowRewardedAd() override;
  void CheckAndPreLoadAds() override;

  void AddBannerLoadedEvent(AdEventHandler h) override { OnBannerLoadedEvent.Add(std::move(h)); }
  void AddBannerLoadFailedEvent(AdEventHandler h) override { OnBannerFailedEvent.Add(std::move(h)); }
  void AddBannerLeaveAppEvent(AdEventHandler h) override { OnBannerLeaveAppEvent.Add(std::move(h)); }
  void AddInterstitialLoadedEvent(AdEventHandler h) override { OnInterstitialLoadedEvent.Add(std::move(h)); }
  void AddInterstitialLoadFailedEvent(AdEventHandler h) override { OnInterstitialFailedEvent.Add(std::move(h)); }
  void AddInterstitialCloseEvent(AdEventHandler h) override { OnInterstitialClosedEvent.Add(std::move(h)); }
  void AddInterstitialShowingEvent(AdEventHandler h) override { OnInterstitialShowingEvent.Add(std::move(h)); }
  void AddInterstitialLeaveAppEvent(AdEventHandler h) override { OnInterstitialLeaveAppEvent.Add(std::move(h)); }
  void AddRewardedAdLoadedEvent(AdEventHandler h) override { OnRewardedAdLoadedEvent.Add(std::move(h)); }
  void AddRewardedAdLoadFailedEvent(AdEventHandler h) override { OnRewardedAdFailedEvent.Add(std::move(h)); }
  void AddRewardedAdReceivedRewardEvent(AdEventHandler h) override {
    OnRewardedAdReceivedRewardEvent.Add(std::move(h));
  }
  void AddRewardedAdClosedEvent(AdEventHandler h) override { OnRewardedAdClosedEvent.Add(std::move(h)); }
  void AddRewardedAdShowingEvent(AdEventHandler h) override { OnRewardedAdShowingEvent.Add(std::move(h)); }
  void AddRewardLeaveAppEvent(AdEventHandler h) override { OnRewardedAdLeaveAppEvent.Add(std::move(h)); }

  void RemoveBannerLoadedEvent(const AdEventHandler& h) override { OnBannerLoadedEvent.Remove(h); }
  void RemoveBannerLoadFailedEvent(const AdEventHandler& h) override { OnBannerFailedEvent.Remove(h); }
  void RemoveBannerLeaveAppEvent(const AdEventHandler& h) override { OnBannerLeaveAppEvent.Remove(h); }
  void RemoveInterstitialLoadedEvent(const AdEventHandler& h) override { OnInterstitialLoadedEvent.Remove(h); }
  void RemoveInterstitialLoadFailedEvent(const AdEventHandler& h) override { OnInterstitialFailedEvent.Remove(h); }
  void RemoveInterstitialCloseEvent(const AdEventHandler& h) override { OnInterstitialClosedEvent.Remove(h); }
  void RemoveInterstitialShowingEvent(const AdEventHandler& h) override { OnInterstitialShowingEvent.Remove(h); }
  void RemoveInterstitialLeaveAppEvent(const AdEventHandler& h) override { OnInterstitialLeaveAppEvent.Remove(h); }
  void RemoveRewardedAdLoadedEvent(const AdEventHandler& h) override { OnRewardedAdLoadedEvent.Remove(h); }
  void RemoveRewardedAdLoadFailedEvent(const AdEventHandler& h) override { OnRewardedAdFailedEvent.Remove(h); }
  void RemoveRewardedAdReceivedRewardEvent(const AdEventHandler& h) override {
    OnRewardedAdReceivedRewardEvent.Remove(h);
  }
  void RemoveRewardedAdClosedEvent(const AdEventHandler& h) override { OnRewardedAdClosedEvent.Remove(h); }
  void RemoveRewardedAdShowingEvent(const AdEventHandler& h) override { OnRewardedAdShowingEvent.Remove(h); }
  void RemoveRewardLeaveAppEvent(const AdEventHandler& h) override { OnRewardedAdLeaveAppEvent.Remove(h); }

  void OnUpdateData(const AdConfigurationData& data) override;

  // Waits 1.5 s times the reload count (at most 30 s) on the frame scheduler, then
  // loads a banner; nothing while a reload is waiting. Frame thread only.
  void ReloadBanner();

  AdConfigurationData ConfigData();
  int LoadBannerFailedCounter();
  bool IsReloadingBanner();

  // Empties the fourteen class-wide event lists (tests).
  static void ClearAllEvents();

  static AdEvent OnBannerLoadedEvent;
  static AdEvent OnBannerFailedEvent;
  static AdEvent OnBannerLeaveAppEvent;
  static AdEvent OnInterstitialLoadedEvent;
  static AdEvent OnInterstitialFailedEvent;
  static AdEvent OnInterstitialClosedEvent;
  static AdEvent OnInterstitialShowingEvent;
  static AdEvent OnInterstitialLeaveAppEvent;
  static AdEvent OnRewardedAdLoadedEvent;
  static AdEvent OnRewardedAdFailedEvent;
  static AdEvent OnRewardedAdReceivedRewardEvent;
  static AdEvent OnRewardedAdClosedEvent;
  static AdEvent OnRewardedAdShowingEvent;
  static AdEvent OnRewardedAdLeaveAppEvent;

 private:
  void initProportion();
  void refreshProportion();
  void refreshProportion(const AdNetworkList& networks);
  AdNetworkList getDefaultNetworks() const;
  std::shared_ptr<Framework::Model::Ads::AdNetworkData> getAdNetwork(IAdType adType) const;
  std::string getBannerId(IAdType adType) const;
  std::string getInterstitialId(IAdType adType) const;
  std::string getRewardedId(IAdType adType) const;
  Framework::Model::Ads::IAdRequest createAdRequest() const;
  void loadBanner(IAdSize adSize, IAdPosition adPosition);

  void onBannerLoaded(const std::string& text);
  void onBannerFailedToLoad(const std::string& text);
  void onBannerAdLeaveApp(const std::string& text);
  void onInterstitialLoaded(const std::string& text);
  void onInterstitialFailedToLoad(const std::string& text);
  void onInterstitialClosed(const std::string& text);
  void onInterstitialShowing(const std::string& text);
  void onInterstitialAdLeaveApp(const std::string& text);
  void onRewardedAdLoaded(const std::string& text);
  void onRewardedAdFailedToLoad(const std::string& text);
  void onRewardedAdClosed(const std::string& text);
  void onRewardedAdReceivedReward(const std::string& text);
  void onRewardedAdShowing(const std::string& text);
  void onRewardAdLeaveApp(const std::string& text);

  std::recursive_mutex _mutex;  // guards everything below
  std::optional<PrioritisedRandomGenerator<IAdType>> priorityBannerList;
  std::optional<PrioritisedRandomGenerator<IAdType>> priorityInterstitialList;
  std::optional<PrioritisedRandomGenerator<IAdType>> priorityRewardedAdList;
  AdNetworkList adNetworks;
  std::int32_t admobProportion = 0;
  std::shared_ptr<Framework::Interface::Ads::IAdBanner> bannerAd;
  std::shared_ptr<Framework::Interface::Ads::IAdInterstitial> interstitialAd;
  std::shared_ptr<Framework::Interface::Ads::IIAdRewarded> rewardedAd;
  AdConfigurationData configurationData;
  bool isInited = false;
  bool autoLoadAndShowBanner = false;
  int _loadBannerFailedCounter = 0;
  bool _isReloadingBanner = false;
};

}  // namespace Framework::Service::Ads
