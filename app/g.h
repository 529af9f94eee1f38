// The service registry: one slot per service, filled in order by start-up and read by
// everyone else. Nothing is created lazily; reading an empty slot is a fault.
#pragma once

#include <memory>

class AudioPlayer;

namespace Data {
class DataService;
}

class G {
 public:
  G() = delete;

  // Raise std::logic_error while the slot is empty.
  static Data::DataService& DataService();
  static ::AudioPlayer& AudioPlayer();

  static bool HasDataService();
  static bool HasAudioPlayer();

  // Start-up fills the slots (tests too). The audio player is a component on a
  // surviving scene object; the registry only refers to it.
  static void SetDataService(std::shared_ptr<Data::DataService> service);
  static void SetAudioPlayer(::AudioPlayer* player);
  // Empties every slot.
  static void Reset();
};
