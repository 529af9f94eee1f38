// Fetches the game's tunable values once per start, activates them, hands the three ad
// unit identifiers to the ads service's callback and copies the rest into the
// preference store, where the banner, the rate prompt and the ad switches read them.
// Values applied by one run stay for later runs, so a run whose fetch fails plays with
// the last successful values (or the readers' defaults).
//
// Threads: the dependency fix and the fetch complete on a worker; their completions
// are handed to the frame thread, where every log line, store write and the callback
// happen. The hand-over runs in the initialisation sequence while it waits and in a
// small sequence on the shared task host after that.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "app/service.h"
#include "platform/sdk/firebase.h"
#include "platform/sdk/remote_config.h"
#include "remote_config/i_remote_config_service.h"

namespace Framework::Service {

class RemoteConfigService : public BaseService, public Framework::Interface::IRemoteConfigService {
 public:
  // A fetch within this many seconds of the last successful one is answered from cache.
  static constexpr double kCacheExpirationSeconds = 12 * 60 * 60;

  RemoteConfigService();
  ~RemoteConfigService() override;

  platform::Routine Initialize() override;
  bool IsFetchDataCompleted() override { return _isFetchDataCompleted; }
  std::shared_ptr<const AdConfigurationData> GetAdConfigurationData() override { return _adConfigurationData; }
  void FetchData() override;
  void SetUpdateAdsDataCallback(UpdateAdsDataCallback callback) override {
    onUpdateAdsDataCallback = std::move(callback);
  }

  platform::Firebase::DependencyStatus DependencyStatus() const { return dependencyStatus; }

 private:
  // Completions waiting for the frame thread. Shared with them, so one that arrives
  // after the service is gone finds the box closed.
  struct Inbox {
    std::mutex mutex;
    std::vector<std::function<void()>> jobs;
    bool closed = false;
  };

  // From any thread; the job runs on the frame thread while the service lives.
  static void post(const std::weak_ptr<Inbox>& to, std::function<void()> job);
  static void drain(const std::shared_ptr<Inbox>& inbox);
  void onDependenciesFixed();
  void onFetchCompleted(const platform::Firebase::RemoteConfig::FetchResult& result);
  void applyValues();

  std::atomic<bool> _isFetchDataCompleted{false};
  std::shared_ptr<const AdConfigurationData> _adConfigurationData;
  UpdateAdsDataCallback onUpdateAdsDataCallback;
  std::atomic<platform::Firebase::DependencyStatus> dependencyStatus{
      platform::Firebase::DependencyStatus::UnavailableOther};
  std::atomic<bool> _isInit{false};
  std::shared_ptr<Inbox> _inbox = std::make_shared<Inbox>();
  bool _watching = false;
};

}  // namespace Framework::Service
