// The start-up object of the game's first scene. When it is created it initialises the
// outside SDKs, makes the objects that live for the whole run ("Crashlytic",
// "AdsRewardHelper"), applies the engine and screen settings and starts the services;
// on its first frame it records the install date and then checks at every end of
// frame whether the services are ready. When they are, it starts analytics, wires the
// ad events to it, prepares the ads and opens the gameplay scene with a clear-all
// command, which also ends the start-up scene and this object with it.
//
//   created -> first frame ("join_date") -> services ready (audio ready, haptics set)
//   -> first end-of-frame check after that: analytics, ad wiring, ads, "Tessary"
#pragma once

#include <string>
#include <vector>

#include "audio/audio_player.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"

namespace Entrances {

// The audio catalogue set up in the scene.
struct AudioData {
  std::vector<AudioPlayer::AudioClipData> Audios;  // every clip with its id
  std::vector<std::string> RegularAudioIds;        // played through the throttle
};

struct SuperData {
  Entrances::AudioData AudioData;
};

class DebugBuild : public platform::Component {
 public:
  static constexpr char kJoinDateFormat[] = "%Y%m%d";  // "yyyyMMdd", local date

  DebugBuild() = default;
  explicit DebugBuild(SuperData superData) : _superData(std::move(superData)) {}

  void Awake() override;
  void Start() override;

  bool IsGameReady() const { return _isGameReady; }
  // The frame at whose end the gameplay scene was requested; 0 before (tests).
  std::uint64_t SceneRequestedFrame() const { return _sceneRequestedFrame; }

  // Today's local date as "yyyyMMdd".
  static std::string Today();
  // Hangs analytics' handlers on the seven ad events of the ads service, if there is one.
  static void registerAdEvents();

 private:
  platform::Routine initAllServices();
  platform::Routine openFirstScene();
  void preLoadAds();

  SuperData _superData;
  bool _isGameReady = false;
  std::uint64_t _sceneRequestedFrame = 0;
};

}  // namespace Entrances
