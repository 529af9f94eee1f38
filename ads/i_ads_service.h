// The ads service as the rest of the game sees it (G::AdsService()). Operations are
// called on the frame thread; the loads started by event handlers run on the ads
// network's thread, and the service serialises both. Event handlers run on the ads
// network's thread: a handler that changes game state hands over to the frame thread.
#pragma once

#include <string>

#include "ads/ad_configuration_data.h"
#include "ads/ad_types.h"
#include "app/service.h"
#include "platform/core/shared_event.h"

namespace Framework::Interface::Ads {

// One handler of an ad event, identified by target object and operation:
// AdEventHandler::Of<&Type::Method>(this), or AdEventHandler::Of<&Function>().
using AdEventHandler = platform::BoundHandler<const std::string&>;

class IAdsService : public virtual Framework::Interface::IService {
 public:
  using AdConfigurationData = Framework::Model::Ads::AdConfigurationData;
  using IAdPosition = Framework::Model::Ads::IAdPosition;

  virtual void UpdateConfiguration(const AdConfigurationData& configData, bool forceSave) = 0;
  virtual AdConfigurationData GetConfiguration() = 0;
  virtual void SetAutoLoadAndShowBanner(bool autoLoad) = 0;
  virtual void LoadBanner() = 0;
  virtual void LoadBanner(IAdPosition adPosition) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void LoadInterstitial() = 0;
  virtual bool IsInterstitialLoaded() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void LoadRewardedAd() = 0;
  virtual bool IsRewardedAdLoaded() = 0;
  virtual void ShowRewardedAd() = 0;
  virtual void CheckAndPreLoadAds() = 0;

  virtual void AddBannerLoadedEvent(AdEventHandler handler) = 0;
  virtual void AddBannerLoadFailedEvent(AdEventHandler handler) = 0;
  virtual void AddBannerLeaveAppEvent(AdEventHandler handler) = 0;
  virtual void AddInterstitialLoadedEvent(AdEventHandler handler) = 0;
  virtual void AddInterstitialLoadFailedEvent(AdEventHandler handler) = 0;
  virtual void AddInterstitialCloseEvent(AdEventHandler handler) = 0;
  virtual void AddInterstitialShowingEvent(AdEventHandler handler) = 0;
  virtual void AddInterstitialLeaveAppEvent(AdEventHandler handler) = 0;
  virtual void AddRewardedAdLoadedEvent(AdEventHandler handler) = 0;
  virtual void AddRewardedAdLoadFailedEvent(AdEventHandler handler) = 0;
  virtual void AddRewardedAdReceivedRewardEvent(AdEventHandler handler) = 0;
  virtual void AddRewardedAdClosedEvent(AdEventHandler handler) = 0;
  virtual void AddRewardedAdShowingEvent(AdEventHandler handler) = 0;
  virtual void AddRewardLeaveAppEvent(AdEventHandler handler) = 0;

  virtual void RemoveBannerLoadedEvent(const AdEventHandler& handler) = 0;
  virtual void RemoveBannerLoadFailedEvent(const AdEventHandler& handler) = 0;
  virtual void RemoveBannerLeaveAppEvent(const AdEventHandler& handler) = 0;
  virtual void RemoveInterstitialLoadedEvent(const AdEventHandler& handler) = 0;
  virtual void RemoveInterstitialLoadFailedEvent(const AdEventHandler& handler) = 0;
  virtual void RemoveInterstitialCloseEvent(const AdEventHandler& handler) = 0;
  virtual void RemoveInterstitialShowingEvent(const AdEventHandler& handler) = 0;
  virtual void RemoveInterstitialLeaveAppEvent(const AdEventHandler& handler) = 0;
  virtual void RemoveRewardedAdLoadedEvent(const AdEventHandler& handler) = 0;
  virtual void RemoveRewardedAdLoadFailedEvent(const AdEventHandler& handler) = 0;
  virtual void RemoveRewardedAdReceivedRewardEvent(const AdEventHandler& handler) = 0;
  virtual void RemoveRewardedAdClosedEvent(const AdEventHandler& handler) = 0;
  virtual void RemoveRewardedAdShowingEvent(const AdEventHandler& handler) = 0;
  virtual void RemoveRewardLeaveAppEvent(const AdEventHandler& handler) = 0;

  // Merges the non-empty identifiers delivered by the remote configuration.
  virtual void OnUpdateData(const AdConfigurationData& data) = 0;
};

}  // namespace Framework::Interface::Ads
