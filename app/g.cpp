/*
 * Keeps the game's services in one function-local static that the setters, getters and Has queries
 * share. The getters hand out references, so they throw on an empty slot instead of returning
 * null; a caller that may come too early asks the matching Has method first. A setter replaces
 * what the slot held, and Reset gives up the registry's share of every service at once.
 */
#include "app/g.h"

#include <stdexcept>

#include "ads/i_ads_service.h"
#include "audio/audio_player.h"
#include "levels/data_service.h"
#include "platform/core/game_object.h"
#include "remote_config/i_remote_config_service.h"

namespace {
struct Slots {
  std::shared_ptr<Data::DataService> dataService;
  std::shared_ptr<Framework::Interface::IService> crashReportingService;
  platform::ObjectRef<AudioPlayer> audioPlayer;
  std::shared_ptr<Framework::Interface::Ads::IAdsService> adsService;
  std::shared_ptr<Framework::Interface::IRemoteConfigService> remoteConfigService;
};
// Built on the first call, so the registry does not depend on the order in which static objects of
// other files are constructed.
Slots& S() {
  static Slots slots;
  return slots;
}

// The name serves the message only: an empty ads slot reads "G.AdsService is empty: start-up has
// not filled it".
template <typename T>
T& Filled(const std::shared_ptr<T>& slot, const char* name) {
  if (!slot) throw std::logic_error(std::string("G.") + name + " is empty: start-up has not filled it");
  return *slot;
}
}  // namespace

Data::DataService& G::DataService() { return Filled(S().dataService, "DataService"); }

AudioPlayer& G::AudioPlayer() {
  // This slot is an ObjectRef, not a shared_ptr, so Filled cannot take it; the same check is
  // written out.
  if (!S().audioPlayer) throw std::logic_error("G.AudioPlayer is empty: start-up has not filled it");
  return *S().audioPlayer;
}

Framework::Interface::Ads::IAdsService& G::AdsService() { return Filled(S().adsService, "AdsService"); }

Framework::Interface::IRemoteConfigService& G::RemoteConfigService() {
  return Filled(S().remoteConfigService, "RemoteConfigService");
}

bool G::HasDataService() { return S().dataService != nullptr; }
bool G::HasAudioPlayer() { return static_cast<bool>(S().audioPlayer); }
bool G::HasAdsService() { return S().adsService != nullptr; }
bool G::HasRemoteConfigService() { return S().remoteConfigService != nullptr; }

void G::SetDataService(std::shared_ptr<Data::DataService> service) { S().dataService = std::move(service); }
void G::SetAudioPlayer(::AudioPlayer* player) { S().audioPlayer = player; }
void G::SetAdsService(std::shared_ptr<Framework::Interface::Ads::IAdsService> service) {
  S().adsService = std::move(service);
}
void G::SetRemoteConfigService(std::shared_ptr<Framework::Interface::IRemoteConfigService> service) {
  S().remoteConfigService = std::move(service);
}
void G::SetCrashReportingService(std::shared_ptr<Framework::Interface::IService> service) {
  S().crashReportingService = std::move(service);
}
void G::Reset() { S() = Slots{}; }
