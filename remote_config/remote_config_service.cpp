/*
 * Fetches remote values and copies them into the ad record and the player preferences. Firebase
 * callbacks do no work themselves: they post a job to the inbox, and drain runs it on the frame
 * thread. Initialize drains the inbox until start-up is settled, and a watcher routine goes on
 * draining it every frame. The inbox is shared with that watcher and outlives the service, whose
 * destructor marks it closed.
 */
#include "remote_config/remote_config_service.h"

#include "app/constants.h"
#include "platform/core/log.h"
#include "platform/data/prefs.h"
#include "util/rounding.h"
#include "util/task.h"

namespace Framework::Service {

namespace RC = platform::Firebase::RemoteConfig;
using platform::Firebase::DependencyStatus;

namespace {

std::string Text(const char* key) { return RC::GetValue(key).StringValue(); }
bool Flag(const char* key) { return RC::GetValue(key).BooleanValue(); }
int Number(const char* key) { return Utils::RoundToInt32(RC::GetValue(key).DoubleValue()); }

}  // namespace

RemoteConfigService::RemoteConfigService() = default;

RemoteConfigService::~RemoteConfigService() {
  // Jobs hold a raw `this`, so closing and clearing happen under the lock: nothing queued remains,
  // and post drops what comes later.
  std::lock_guard lock(_inbox->mutex);
  _inbox->closed = true;
  _inbox->jobs.clear();
}

void RemoteConfigService::post(const std::weak_ptr<Inbox>& to, std::function<void()> job) {
  const std::shared_ptr<Inbox> inbox = to.lock();
  if (!inbox) return;
  std::lock_guard lock(inbox->mutex);
  if (!inbox->closed) inbox->jobs.push_back(std::move(job));
}

void RemoteConfigService::drain(const std::shared_ptr<Inbox>& inbox) {
  std::vector<std::function<void()>> jobs;
  {
    // The jobs are swapped out and run with the lock released, so a job may lead to another post;
    // what it adds waits for the next drain.
    std::lock_guard lock(inbox->mutex);
    jobs.swap(inbox->jobs);
  }
  for (auto& job : jobs) {
    {
      // Checked before each job, because an earlier one may have destroyed the service that the
      // rest point to.
      std::lock_guard lock(inbox->mutex);
      if (inbox->closed) return;
    }
    try {
      job();
    } catch (const std::exception& e) {
      platform::Log::Error(std::string("Remote configuration: the values could not all be applied: ") + e.what());
    }
  }
}

platform::Routine RemoteConfigService::Initialize() {
  if (!_watching) {
    _watching = true;
    // Completions that come after the initialisation reach the frame thread here.
    ZTask::TaskRunner::Instance().Run([](std::shared_ptr<Inbox> inbox) -> platform::Routine {
      // The inbox comes in as a parameter, which is copied into the coroutine's frame; a capture
      // would be gone with the temporary lambda. Holding it shared lets the loop still read
      // `closed` after the service is destroyed.
      for (;;) {
        {
          std::lock_guard lock(inbox->mutex);
          if (inbox->closed) co_return;
        }
        drain(inbox);
        co_yield platform::WaitForNextFrame{};
      }
    }(_inbox));
  }

  _isInit = false;
  dependencyStatus = platform::Firebase::App::CheckDependencies();
  if (dependencyStatus == DependencyStatus::Available) {
    _isInit = true;
    FetchData();
  } else {
    platform::Firebase::App::FixDependenciesAsync(
        [this, inbox = std::weak_ptr<Inbox>(_inbox)] { post(inbox, [this] { onDependenciesFixed(); }); });
  }
  // Waits for the dependency check, not for the fetch. When the dependencies are available at
  // once, this returns without yielding a frame.
  for (;;) {
    drain(_inbox);
    if (_isInit) co_return;
    co_yield platform::WaitForNextFrame{};
  }
}

void RemoteConfigService::onDependenciesFixed() {
  dependencyStatus = platform::Firebase::App::CheckDependencies();
  if (dependencyStatus == DependencyStatus::Available) {
    _isInit = true;
    FetchData();
    return;
  }
  platform::Log::Error("Could not resolve all Firebase dependencies: " +
                       std::string(platform::Firebase::ToString(dependencyStatus)));
  // Set on failure too, or Initialize would never finish; no fetch is started from here in that
  // case.
  _isInit = true;
}

void RemoteConfigService::FetchData() {
  _isFetchDataCompleted = false;
  RC::FetchAsync(kCacheExpirationSeconds, [this, inbox = std::weak_ptr<Inbox>(_inbox)](const RC::FetchResult& result) {
    post(inbox, [this, result] { onFetchCompleted(result); });
  });
}

void RemoteConfigService::onFetchCompleted(const RC::FetchResult& result) {
  if (result.canceled) {
    platform::Log::Info("Fetch canceled.");
  } else if (result.faulted) {
    platform::Log::Info("Fetch encountered an error.");
    // The stand-in's reason, which the lines below cannot tell apart.
    if (!result.error.empty()) platform::Log::Info("Remote configuration: " + result.error);
  } else {
    platform::Log::Info("Fetch completed successfully!");
  }
  // What happens next depends on the status Firebase reports here, not on `result`, which only
  // chose the log lines above.
  const RC::ConfigInfo info = RC::Info();
  switch (info.lastFetchStatus) {
    case RC::LastFetchStatus::Success:
      RC::ActivateFetched();
      applyValues();
      break;
    case RC::LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == RC::FetchFailureReason::Throttled) {
        platform::Log::Info("Fetch throttled until " + RC::FormatUtc(info.throttledEndTimeMs));
      } else if (info.lastFetchFailureReason == RC::FetchFailureReason::Error) {
        platform::Log::Info("Fetch failed for unknown reason");
      }
      break;
    case RC::LastFetchStatus::Pending:
      platform::Log::Info("Latest Fetch call still pending.");
      break;
  }
}

void RemoteConfigService::applyValues() {
  namespace K = Framework::C;
  _isFetchDataCompleted = true;

  // Each fetch builds a new record, so a caller still holding the previous one sees no change in
  // it.
  auto record = std::make_shared<AdConfigurationData>();
  record->Admob_Banner_AUID = Text(K::Firebase_BannerIDKey);
  record->Admob_Interstitial_AUID = Text(K::Firebase_InterstitialIDKey);
  record->Admob_Rewarded_AUID = Text(K::Firebase_RewardedIDKey);
  _adConfigurationData = record;
  if (onUpdateAdsDataCallback) onUpdateAdsDataCallback(*record);

  // All three are read before any is written: a bad one leaves the banner as it was.
  const bool usePadding = Flag(K::Firebase_Use_Padding_Banner_Key);
  const int paddingX = Number(K::Firebase_Padding_Banner_X_Value_Key);
  const int paddingY = Number(K::Firebase_Padding_Banner_Y_Value_Key);
  platform::PlayerPrefs::SetInt(K::Use_Padding_Banner_Key, usePadding ? 1 : 0);
  platform::PlayerPrefs::SetInt(K::Padding_Banner_X_Value_Key, paddingX);
  platform::PlayerPrefs::SetInt(K::Padding_Banner_Y_Value_Key, paddingY);
  platform::PlayerPrefs::Save();

  // Each group is saved before the next is read, so an exception further down leaves the earlier
  // groups stored. Number runs before SetInt, so if it throws, the old rate stays.
  platform::PlayerPrefs::SetInt(K::GameOverCountShowRateKey, Number(K::FirebaseGameOverCountShowRateKey));
  platform::PlayerPrefs::Save();

  platform::PlayerPrefs::SetInt(K::Enable_Ads_Key, Flag(K::Firebase_EnableAdsKey) ? 1 : 0);
  platform::PlayerPrefs::SetInt(K::Enable_Reward_Ads_Key, Flag(K::Firebase_EnableRewardAdsKey) ? 1 : 0);
  platform::PlayerPrefs::Save();
}

}  // namespace Framework::Service
