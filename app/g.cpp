#include "app/g.h"

#include <stdexcept>

#include "audio/audio_player.h"
#include "levels/data_service.h"
#include "platform/core/game_object.h"

namespace {
struct Slots {
  std::shared_ptr<Data::DataService> dataService;
  platform::ObjectRef<AudioPlayer> audioPlayer;
};
Slots& S() {
  static Slots slots;
  return slots;
}
}  // namespace

Data::DataService& G::DataService() {
  if (!S().dataService) throw std::logic_error("G.DataService is empty: start-up has not filled it");
  return *S().dataService;
}

AudioPlayer& G::AudioPlayer() {
  if (!S().audioPlayer) throw std::logic_error("G.AudioPlayer is empty: start-up has not filled it");
  return *S().audioPlayer;
}

bool G::HasDataService() { return S().dataService != nullptr; }
bool G::HasAudioPlayer() { return static_cast<bool>(S().audioPlayer); }

void G::SetDataService(std::shared_ptr<Data::DataService> service) { S().dataService = std::move(service); }
void G::SetAudioPlayer(::AudioPlayer* player) { S().audioPlayer = player; }
void G::Reset() { S() = Slots{}; }
