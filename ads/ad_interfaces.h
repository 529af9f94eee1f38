// The network-neutral ad objects the ads service drives. Every object reports its
// SDK's events to the handlers it was created with, each taking one text: the error
// message for a failed load, the serving mediation adapter's class name otherwise.
// Handlers run on the ads network's thread.
#pragma once

#include <functional>
#include <string>

#include "ads/ad_request.h"
#include "ads/ad_types.h"

namespace Framework::Interface::Ads {

using Framework::Model::Ads::IAdPosition;
using Framework::Model::Ads::IAdRequest;
using Framework::Model::Ads::IAdSize;
using Framework::Model::Ads::IAdType;

using AdHandler = std::function<void(const std::string&)>;

class IAdInterface {
 public:
  virtual ~IAdInterface() = default;
  virtual IAdType adType() const = 0;
};

class IAdBanner : public virtual IAdInterface {
 public:
  virtual void Create(const std::string& adUnitId, IAdSize adSize, IAdPosition position, const std::string& secretKey,
                      AdHandler onLoaded, AdHandler onFailedToLoad, AdHandler onAdLeavingApp) = 0;
  virtual void Load(const IAdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
};

// An ad over the whole screen (an interstitial, a rewarded video): loaded ahead, shown
// when the game asks; IsShowed tells whether it has opened.
class IAdFullScreen : public virtual IAdInterface {
 public:
  virtual void Load(const IAdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
  virtual bool IsShowed() const = 0;
  virtual void SetIsShowed(bool value) = 0;
};

class IAdInterstitial : public IAdFullScreen {
 public:
  virtual void Create(const std::string& adUnitId, const std::string& secretKey, AdHandler onLoaded,
                      AdHandler onFailedToLoad, AdHandler onClosed, AdHandler onAdLeavingApp,
                      AdHandler onAdShowing) = 0;
};

class IIAdRewarded : public IAdFullScreen {
 public:
  virtual void Create(const std::string& adUnitId, const std::string& secretKey, AdHandler onLoaded,
                      AdHandler onFailedToLoad, AdHandler onClosed, AdHandler onRewarded, AdHandler onAdLeavingApp,
                      AdHandler onAdShowing) = 0;
};

}  // namespace Framework::Interface::Ads
