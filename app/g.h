// The service registry: one slot per service, filled in order by start-up and read by
// everyone else. Nothing is created lazily; reading an empty slot is a fault.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/routine.h"

class AudioPlayer;

namespace Data {
class DataService;
}
namespace Framework::Interface {
class IService;
class IRemoteConfigService;
namespace Ads {
class IAdsService;
}
}  // namespace Framework::Interface

class G {
 public:
  G() = delete;

  // Raise std::logic_error while the slot is empty.
  static Data::DataService& DataService();
  static ::AudioPlayer& AudioPlayer();
  static Framework::Interface::Ads::IAdsService& AdsService();
  static Framework::Interface::IRemoteConfigService& RemoteConfigService();

  static bool HasDataService();
  static bool HasAudioPlayer();
  static bool HasAdsService();
  static bool HasRemoteConfigService();

  // Start-up fills the slots (tests too). The audio player is a component on a
  // surviving scene object; the registry only refers to it.
  static void SetDataService(std::shared_ptr<Data::DataService> service);
  static void SetAudioPlayer(::AudioPlayer* player);
  static void SetAdsService(std::shared_ptr<Framework::Interface::Ads::IAdsService> service);
  static void SetRemoteConfigService(std::shared_ptr<Framework::Interface::IRemoteConfigService> service);
  // The crash-reporting service only needs to live as long as the registry; nobody
  // reads it back.
  static void SetCrashReportingService(std::shared_ptr<Framework::Interface::IService> service);
  // Empties every slot.
  static void Reset();

  // The start-up sequence: creates and initialises, one after the other, the level
  // loader, the crash-reporting service, the audio player (on a surviving "AudioPlayer"
  // object) and the ads service, then the remote configuration, which hands every
  // configuration it fetches to the ads service; then waits for the end of the frame.
  // A step that fails or runs longer than kStepTimeLimitSeconds is logged and skipped.
  static platform::Routine Init();
  static constexpr double kStepTimeLimitSeconds = 30.0;  // real time

  // One step of it: runs the sequence `make` returns to its end, waiting for what it
  // waits for. An error from making or running it, or a run past `timeLimitSeconds` of
  // real time, is logged with the step's name and ends the step; the sequence that
  // waits on it goes on.
  static platform::Routine GuardedStep(const char* step, std::function<platform::Routine()> make,
                                       double timeLimitSeconds = kStepTimeLimitSeconds);
};
