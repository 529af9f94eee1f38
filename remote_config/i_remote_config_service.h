// The remote configuration client as the rest of the game sees it
// (G::RemoteConfigService()). Frame thread only.
#pragma once

#include <functional>
#include <memory>

#include "ads/ad_configuration_data.h"
#include "app/service.h"

namespace Framework::Interface {

class IRemoteConfigService : public virtual IService {
 public:
  using AdConfigurationData = Framework::Model::Ads::AdConfigurationData;
  using UpdateAdsDataCallback = std::function<void(const AdConfigurationData&)>;

  // True once the values of a fetch are being applied; stays true for the run.
  virtual bool IsFetchDataCompleted() = 0;
  // The ad unit identifiers of the last applied fetch; none before one.
  virtual std::shared_ptr<const AdConfigurationData> GetAdConfigurationData() = 0;
  virtual void FetchData() = 0;
  // Replaces any earlier callback.
  virtual void SetUpdateAdsDataCallback(UpdateAdsDataCallback callback) = 0;
};

}  // namespace Framework::Interface
