// What the three AdMob wrappers share: the request translation and the handler slots
// that are set on the frame thread and called on the ads network's thread.
#pragma once

#include <mutex>
#include <string>

#include "ads/ad_interfaces.h"
#include "platform/sdk/mobile_ads.h"

namespace Framework::Service::Ads {

using Framework::Model::Ads::IAdPosition;
using Framework::Model::Ads::IAdRequest;
using Framework::Model::Ads::IAdSize;
using Framework::Model::Ads::IAdType;

// An SDK request from a neutral one: keywords and test devices in order, then gender,
// birthday and the child-directed tag when present. Extras are not passed on.
platform::MobileAds::AdRequest ToSdkRequest(const Framework::Model::Ads::IAdRequest& request);

class AdHandlerSlot {
 public:
  void Set(Framework::Interface::Ads::AdHandler handler) {
    std::lock_guard lock(_mutex);
    _handler = std::move(handler);
  }
  // Skipped when no handler is set.
  void Call(const std::string& text) const {
    Framework::Interface::Ads::AdHandler handler;
    {
      std::lock_guard lock(_mutex);
      handler = _handler;
    }
    if (handler) handler(text);
  }

 private:
  mutable std::mutex _mutex;
  Framework::Interface::Ads::AdHandler _handler;
};

}  // namespace Framework::Service::Ads
