/*
 * Decides which ad to load and what follows each ad event. Initialize binds the service's event
 * methods into AdFactory and fills the weight lists and networks. Each load then draws a network,
 * draws one of its unit ids, has the factory build the ad object and loads it. Ad events come back
 * through the bound methods, which raise the class-wide event lists first and take the lock only
 * afterwards, where they need service state. The lock is recursive because public operations call
 * one another while holding it.
 */
#include "ads/ads_service.h"

#include <algorithm>

#include "ads/ad_factory.h"
#include "app/constants.h"
#include "platform/core/log.h"
#include "platform/data/prefs.h"
#include "platform/sdk/mobile_ads.h"
#include "platform/sdk/services_config.h"
#include "util/task.h"

namespace Framework::Service::Ads {

using Framework::Model::Ads::AdNetworkData;
using Framework::Model::Ads::AdUnitData;
using Framework::Model::Ads::AdUnitList;
using Framework::Model::Ads::IAdRequest;
using Lock = std::lock_guard<std::recursive_mutex>;

// Handlers outlive the service object: one stays registered until it is removed or ClearAllEvents
// runs. A subscriber that is going away must therefore remove itself first, as AdsRewardHelper
// does in OnDestroy.
AdsService::AdEvent AdsService::OnBannerLoadedEvent;
AdsService::AdEvent AdsService::OnBannerFailedEvent;
AdsService::AdEvent AdsService::OnBannerLeaveAppEvent;
AdsService::AdEvent AdsService::OnInterstitialLoadedEvent;
AdsService::AdEvent AdsService::OnInterstitialFailedEvent;
AdsService::AdEvent AdsService::OnInterstitialClosedEvent;
AdsService::AdEvent AdsService::OnInterstitialShowingEvent;
AdsService::AdEvent AdsService::OnInterstitialLeaveAppEvent;
AdsService::AdEvent AdsService::OnRewardedAdLoadedEvent;
AdsService::AdEvent AdsService::OnRewardedAdFailedEvent;
AdsService::AdEvent AdsService::OnRewardedAdReceivedRewardEvent;
AdsService::AdEvent AdsService::OnRewardedAdClosedEvent;
AdsService::AdEvent AdsService::OnRewardedAdShowingEvent;
AdsService::AdEvent AdsService::OnRewardedAdLeaveAppEvent;

namespace {

constexpr float kReloadStepSeconds = 1.5f;
constexpr float kReloadMaxSeconds = 30.0f;

// An empty setting counts as not configured and gives way to the build's constant.
std::string SettingOr(const std::string& setting, const char* buildValue) {
  return setting.empty() ? std::string(buildValue) : setting;
}

// Unit id -> weight over the units of one format, skipping weights of 0 or less, drawn.
std::string DrawUnit(const AdUnitList& units) {
  std::vector<std::pair<std::string, std::int32_t>> weights;
  if (units) {
    for (const AdUnitData& unit : *units) {
      // Units weighted 100, 0 and -5, for example, leave a single entry, so the first is the only
      // candidate.
      if (unit.ad_unit_ratio > 0) weights.emplace_back(unit.ad_unit_id, unit.ad_unit_ratio);
    }
  }
  // A missing unit list and one without a positive weight both reach the generator as an empty
  // list.
  return PrioritisedRandomGenerator<std::string>(weights).GetRandom();
}

template <typename Handler>
AdFactory::AdHandler Bind(AdsService* service, Handler handler) {
  // Captures the raw service pointer, so the service must outlive every handler the factory hands
  // to an ad.
  return [service, handler](const std::string& text) { (service->*handler)(text); };
}

}  // namespace

AdsService::AdsService() = default;

void AdsService::ClearAllEvents() {
  // A new event list has to be added here too, or its handlers carry over from one test to the
  // next.
  for (AdEvent* event : {&OnBannerLoadedEvent, &OnBannerFailedEvent, &OnBannerLeaveAppEvent,
                         &OnInterstitialLoadedEvent, &OnInterstitialFailedEvent, &OnInterstitialClosedEvent,
                         &OnInterstitialShowingEvent, &OnInterstitialLeaveAppEvent, &OnRewardedAdLoadedEvent,
                         &OnRewardedAdFailedEvent, &OnRewardedAdReceivedRewardEvent, &OnRewardedAdClosedEvent,
                         &OnRewardedAdShowingEvent, &OnRewardedAdLeaveAppEvent}) {
    event->Clear();
  }
}

// ---- Initialisation -------------------------------------------------------------------

platform::Routine AdsService::Initialize() {
  {
    Lock lock(_mutex);
    // A repeated call ends here without waiting a frame and leaves the handlers, configuration and
    // networks as they are.
    if (isInited) co_return;
    platform::MobileAds::Initialize(SettingOr(platform::sdk::ServicesConfig::Current().admobAppId, Framework::C::AdmobAppId));
    initProportion();
    refreshProportion();
    AdFactory::configureBannerEvents(Bind(this, &AdsService::onBannerLoaded), Bind(this, &AdsService::onBannerFailedToLoad),
                                     Bind(this, &AdsService::onBannerAdLeaveApp));
    // The handlers are matched by position and share one type: swapping two still compiles but
    // sends events to the wrong method. The order is that of the ad's Create: loaded, failed,
    // closed, leaving the app, showing.
    AdFactory::configureInterstitalEvents(
        Bind(this, &AdsService::onInterstitialLoaded), Bind(this, &AdsService::onInterstitialFailedToLoad),
        Bind(this, &AdsService::onInterstitialClosed), Bind(this, &AdsService::onInterstitialAdLeaveApp),
        Bind(this, &AdsService::onInterstitialShowing));
    // Same order as for interstitials, with the reward handler inserted after the closed one.
    AdFactory::configureRewardedAdEvents(
        Bind(this, &AdsService::onRewardedAdLoaded), Bind(this, &AdsService::onRewardedAdFailedToLoad),
        Bind(this, &AdsService::onRewardedAdClosed), Bind(this, &AdsService::onRewardedAdReceivedReward),
        Bind(this, &AdsService::onRewardAdLeaveApp), Bind(this, &AdsService::onRewardedAdShowing));
    configurationData = GetConfiguration();
    // Must follow the line above, since the networks are built from the unit ids in
    // configurationData.
    adNetworks = getDefaultNetworks();
    isInited = true;
  }
  // Waits outside the block above, because a lock held across the suspension would block the
  // network thread's calls until the routine resumed.
  co_yield platform::WaitForEndOfFrame{};
}

void AdsService::initProportion() { admobProportion = 100; }

void AdsService::refreshProportion() {
  const std::vector<std::pair<IAdType, std::int32_t>> admobOnly = {{IAdType::Admob, admobProportion}};
  // Each emplace replaces the whole generator. With AdMob as the sole entry, its weight of 100 has
  // no competitor in any of the three lists.
  priorityInterstitialList.emplace(admobOnly);
  priorityBannerList.emplace(admobOnly);
  priorityRewardedAdList.emplace(admobOnly);
}

void AdsService::refreshProportion(const AdNetworkList& networks) {
  std::vector<std::pair<IAdType, std::int32_t>> banner, interstitial, rewarded;
  for (const auto& network : networks) {
    const IAdType type = network->GetAdType();
    if (type == IAdType::Invalid) continue;
    if (network->ad_banner_ratio > 0) banner.emplace_back(type, network->ad_banner_ratio);
    if (network->ad_interstitial_ratio > 0) interstitial.emplace_back(type, network->ad_interstitial_ratio);
    if (network->ad_video_ratio > 0) rewarded.emplace_back(type, network->ad_video_ratio);
  }
  if (!interstitial.empty()) priorityInterstitialList.emplace(interstitial);
  if (!banner.empty()) priorityBannerList.emplace(banner);
  if (!rewarded.empty()) priorityRewardedAdList.emplace(rewarded);
}

// ---- Configuration --------------------------------------------------------------------

AdConfigurationData AdsService::GetConfiguration() {
  // Tries the saved JSON first, then the default asset, then an empty configuration. It reads
  // storage each time and leaves configurationData alone, so the caller decides whether the result
  // takes effect.
  AdConfigurationData data;
  try {
    const std::string stored = platform::PlayerPrefs::GetString(Framework::C::AdConfigurationKey, "");
    if (!stored.empty()) {
      data.LoadFromJson(stored);
      return data;
    }
  } catch (const std::exception&) {
    // Falls through to the asset; whatever was parsed into data before the exception is discarded.
    platform::Log::Error("[Ad] Cannot parse latest configuration data");
  }
  if (auto asset = AdConfigurationData::LoadAsset(Framework::C::androidAdConfigurationPath)) return *asset;
  platform::Log::Error(std::string("[Ad] The default configuration ") + Framework::C::androidAdConfigurationPath +
                       " is missing; no ad unit is configured");
  return AdConfigurationData{};
}

void AdsService::UpdateConfiguration(const AdConfigurationData& configData, bool forceSave) {
  Lock lock(_mutex);
  configurationData = configData;
  // Rebuilt at once so the next load draws the new unit ids; ads already built keep the id they
  // were given.
  adNetworks = getDefaultNetworks();
  // Without forceSave the change lives only in memory, and a later GetConfiguration does not
  // return it.
  if (forceSave) platform::PlayerPrefs::SetString(Framework::C::AdConfigurationKey, configData.ToJsonString());
}

void AdsService::OnUpdateData(const AdConfigurationData& data) {
  Lock lock(_mutex);
  // The merge starts from the saved or default configuration, not the one in memory, so values set
  // through UpdateConfiguration without saving are not carried over.
  AdConfigurationData record = GetConfiguration();
  bool changed = false;
  auto merge = [&changed](const std::optional<std::string>& from, std::optional<std::string>& to) {
    // An absent or empty id means no change. If only the interstitial id is filled in, the banner
    // and rewarded ids keep their recorded values and the whole record is saved.
    if (from && !from->empty()) {
      to = *from;
      changed = true;
    }
  };
  merge(data.Admob_Banner_AUID, record.Admob_Banner_AUID);
  merge(data.Admob_Interstitial_AUID, record.Admob_Interstitial_AUID);
  merge(data.Admob_Rewarded_AUID, record.Admob_Rewarded_AUID);
  // When no id was supplied, neither storage nor the networks are touched.
  if (changed) UpdateConfiguration(record, true);
}

AdConfigurationData AdsService::ConfigData() {
  Lock lock(_mutex);
  return configurationData;
}

// Builds the one AdMob network with a single unit per format, each weighted 100, so a draw has one
// candidate. An id missing from the configuration becomes an empty string. Takes no lock: callers
// hold it, because configurationData is read here.
AdNetworkList AdsService::getDefaultNetworks() const {
  auto admob = std::make_shared<AdNetworkData>();
  admob->ad_host = "admob";
  admob->ad_ratio = 0;
  admob->ad_banner_ratio = admob->ad_interstitial_ratio = admob->ad_video_ratio = 100;
  admob->ad_banners = std::vector<AdUnitData>{{configurationData.Admob_Banner_AUID.value_or(""), 100}};
  admob->ad_interstitials = std::vector<AdUnitData>{{configurationData.Admob_Interstitial_AUID.value_or(""), 100}};
  admob->ad_video_list = std::vector<AdUnitData>{{configurationData.Admob_Rewarded_AUID.value_or(""), 100}};
  return {admob};
}

// Returns the first network of the given type, or null if there is none. The id getters below turn
// null into an empty id, and like them this relies on the caller holding the lock.
std::shared_ptr<AdNetworkData> AdsService::getAdNetwork(IAdType adType) const {
  auto it = std::find_if(adNetworks.begin(), adNetworks.end(), [adType](const auto& n) { return n->GetAdType() == adType; });
  return it == adNetworks.end() ? nullptr : *it;
}

std::string AdsService::getBannerId(IAdType adType) const {
  auto network = getAdNetwork(adType);
  return network ? DrawUnit(network->ad_banners) : std::string();
}

std::string AdsService::getInterstitialId(IAdType adType) const {
  auto network = getAdNetwork(adType);
  return network ? DrawUnit(network->ad_interstitials) : std::string();
}

std::string AdsService::getRewardedId(IAdType adType) const {
  auto network = getAdNetwork(adType);
  return network ? DrawUnit(network->ad_video_list) : std::string();
}

// Sets test devices and nothing else: the simulator, plus the configured device or, if that
// setting is empty, the build's own.
IAdRequest AdsService::createAdRequest() const {
  return IAdRequest::Builder()
      .AddTestDevice(Framework::C::AdmobSimulatorDevice)
      .AddTestDevice(SettingOr(platform::sdk::ServicesConfig::Current().testDeviceId, Framework::C::AdmobTestDeviceId))
      .Build();
}

// ---- Banners --------------------------------------------------------------------------

void AdsService::SetAutoLoadAndShowBanner(bool autoLoad) {
  Lock lock(_mutex);
  // Only the change from off to on starts a load; repeating true does not. The flag is written
  // after the load starts, but under the same lock, so a loaded event on the network's thread
  // waits and then reads the new value.
  if (!autoLoadAndShowBanner && autoLoad) LoadBanner();
  autoLoadAndShowBanner = autoLoad;
}

void AdsService::LoadBanner() {
  const int usePadding =
      platform::PlayerPrefs::GetInt(Framework::C::Use_Padding_Banner_Key, Framework::C::DefaultUsePaddingBanner);
  // Exactly 1 selects the custom size and position; any other stored number gives the smart banner
  // at the bottom.
  if (usePadding == 1) {
    loadBanner(IAdSize::Custom, IAdPosition::Custom);
  } else {
    loadBanner(IAdSize::SmartBanner, IAdPosition::Bottom);
  }
}

void AdsService::LoadBanner(IAdPosition adPosition) { loadBanner(IAdSize::SmartBanner, adPosition); }

void AdsService::loadBanner(IAdSize adSize, IAdPosition adPosition) {
  Lock lock(_mutex);
  // The old banner is hidden while it can still be reached; once bannerAd is replaced, ShowBanner
  // and HideBanner act on the new one.
  if (bannerAd) bannerAd->Hide();
  // Before Initialize has filled the list, the draw yields Invalid.
  const IAdType adType = priorityBannerList ? priorityBannerList->GetRandom() : IAdType::Invalid;
  const std::string adId = getBannerId(adType);
  bannerAd = AdFactory::BuildBanner(adType, adId, adSize, adPosition, true);
  // bannerAd is now empty, so later ShowBanner and HideBanner calls do nothing until a load builds
  // a banner.
  if (!bannerAd) {
    platform::Log::Error("Cannot build banner! Seem that " + std::string(Framework::Model::Ads::ToString(adType)) +
                         " doesn't support banner ads");
    return;
  }
  bannerAd->Load(createAdRequest());
}

void AdsService::ShowBanner() {
  Lock lock(_mutex);
  if (bannerAd) bannerAd->Show();
}

void AdsService::HideBanner() {
  Lock lock(_mutex);
  if (bannerAd) bannerAd->Hide();
}

void AdsService::ReloadBanner() {
  float delay;
  {
    Lock lock(_mutex);
    if (_isReloadingBanner) return;
    ++_loadBannerFailedCounter;
    // The first reload waits 1.5 s, the second 3 s and the twentieth 30 s; the twenty-first would
    // give 31.5 s and is held at 30 s. The counter returns to 0 only when a banner has loaded.
    delay = std::min(kReloadStepSeconds * static_cast<float>(_loadBannerFailedCounter), kReloadMaxSeconds);
  }
  // The lambda takes its values as parameters, which are copied into the coroutine's frame;
  // captures would be lost with the temporary lambda while the routine still waits. The service
  // itself is held by raw pointer and must outlive the wait.
  ZTask::TaskRunner::Instance().Run([](AdsService* self, float wait) -> platform::Routine {
    {
      Lock lock(self->_mutex);
      self->_isReloadingBanner = true;
    }
    // No lock is held during the wait, so other operations go on; LoadBanner takes it again
    // itself.
    co_yield platform::WaitForSeconds{wait};
    self->LoadBanner();
  }(this, delay));
}

int AdsService::LoadBannerFailedCounter() {
  Lock lock(_mutex);
  return _loadBannerFailedCounter;
}

bool AdsService::IsReloadingBanner() {
  Lock lock(_mutex);
  return _isReloadingBanner;
}

void AdsService::onBannerLoaded(const std::string& text) {
  // Raised before the lock is taken, so handlers may call the service or block without holding up
  // other threads.
  OnBannerLoadedEvent.Invoke(text);
  Lock lock(_mutex);
  // The flag is read when the banner arrives, not when it was requested, so turning it off during
  // a load leaves the new banner hidden.
  if (autoLoadAndShowBanner) {
    ShowBanner();
  } else {
    HideBanner();
  }
  _isReloadingBanner = false;
  _loadBannerFailedCounter = 0;
}

void AdsService::onBannerFailedToLoad(const std::string& text) {
  OnBannerFailedEvent.Invoke(text);
  Lock lock(_mutex);
  // Allows the next ReloadBanner but keeps the counter, so that reload waits longer. No retry
  // starts here by itself.
  _isReloadingBanner = false;
}

void AdsService::onBannerAdLeaveApp(const std::string& text) { OnBannerLeaveAppEvent.Invoke(text); }

// ---- Interstitials --------------------------------------------------------------------

void AdsService::LoadInterstitial() {
  // Held from the draw to the load, so a load started by an event handler on the other thread
  // cannot swap interstitialAd in between.
  Lock lock(_mutex);
  const IAdType adType = priorityInterstitialList ? priorityInterstitialList->GetRandom() : IAdType::Invalid;
  const std::string adId = getInterstitialId(adType);
  interstitialAd = AdFactory::BuildInterstitial(adType, adId, true);
  // Only a network without ad objects leads here; there is nothing to load then.
  if (interstitialAd) interstitialAd->Load(createAdRequest());
}

bool AdsService::IsInterstitialLoaded() {
  Lock lock(_mutex);
  return interstitialAd && interstitialAd->IsLoaded();
}

void AdsService::ShowInterstitial() {
  Lock lock(_mutex);
  // The check and Show share one lock, so the ad tested is the ad shown.
  if (interstitialAd && interstitialAd->IsLoaded()) {
    interstitialAd->Show();
    return;
  }
  platform::Log::Info("can not show, now force load interstitial");
  // Only starts a load; the ad is not shown when it arrives, and the caller has to ask again.
  LoadInterstitial();
}

void AdsService::onInterstitialLoaded(const std::string& text) { OnInterstitialLoadedEvent.Invoke(text); }
void AdsService::onInterstitialFailedToLoad(const std::string& text) { OnInterstitialFailedEvent.Invoke(text); }
void AdsService::onInterstitialClosed(const std::string& text) {
  OnInterstitialClosedEvent.Invoke(text);
  // Runs after the handlers, so an ad that one of them already got loaded is kept. The ad just
  // closed has opened and no longer counts as loaded, so normally the next load starts here.
  if (!IsInterstitialLoaded()) LoadInterstitial();
}
void AdsService::onInterstitialShowing(const std::string& text) { OnInterstitialShowingEvent.Invoke(text); }
void AdsService::onInterstitialAdLeaveApp(const std::string& text) { OnInterstitialLeaveAppEvent.Invoke(text); }

// ---- Rewarded videos ------------------------------------------------------------------

void AdsService::LoadRewardedAd() {
  Lock lock(_mutex);
  const IAdType adType = priorityRewardedAdList ? priorityRewardedAdList->GetRandom() : IAdType::Invalid;
  const std::string adId = getRewardedId(adType);
  rewardedAd = AdFactory::BuildRewardedAd(adType, adId, true);
  if (rewardedAd) rewardedAd->Load(createAdRequest());
}

bool AdsService::IsRewardedAdLoaded() {
  Lock lock(_mutex);
  return rewardedAd && rewardedAd->IsLoaded();
}

void AdsService::ShowRewardedAd() {
  Lock lock(_mutex);
  if (rewardedAd && rewardedAd->IsLoaded()) {
    rewardedAd->Show();
    return;
  }
  platform::Log::Info("can not show, now force load rewarded ad");
  // As with interstitials, this prepares a video for a later call and shows nothing now.
  LoadRewardedAd();
}

void AdsService::CheckAndPreLoadAds() {
  // Covers both checks and loads as one step. Each format is judged on its own, so a loaded
  // interstitial is kept while a missing video is requested.
  Lock lock(_mutex);
  if (!IsInterstitialLoaded()) LoadInterstitial();
  if (!IsRewardedAdLoaded()) LoadRewardedAd();
}

void AdsService::onRewardedAdLoaded(const std::string& text) { OnRewardedAdLoadedEvent.Invoke(text); }
void AdsService::onRewardedAdFailedToLoad(const std::string& text) { OnRewardedAdFailedEvent.Invoke(text); }
// Unlike onInterstitialClosed, this starts no load; AdsRewardHelper asks for the next video in its
// own close handler.
void AdsService::onRewardedAdClosed(const std::string& text) { OnRewardedAdClosedEvent.Invoke(text); }
void AdsService::onRewardedAdReceivedReward(const std::string& text) { OnRewardedAdReceivedRewardEvent.Invoke(text); }
void AdsService::onRewardedAdShowing(const std::string& text) { OnRewardedAdShowingEvent.Invoke(text); }
void AdsService::onRewardAdLeaveApp(const std::string& text) { OnRewardedAdLeaveAppEvent.Invoke(text); }

}  // namespace Framework::Service::Ads
