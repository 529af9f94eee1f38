// The scene manager's persistent support object: it carries the game's one audio
// listener (so screens need none) and turns the Back button (the Escape key) into
// OnKeyBack of the top screen, unless the overlay or the loading screen is up.
#pragma once

#include "platform/core/game_object.h"

namespace ZZ {

class SceneManagerSupporter : public platform::Component {
 public:
  // Adds the audio listener and survives scene replacement.
  void Awake() override;
  void Update() override;

  // The listener sits on a child object named "AudioListener".
  bool HasAudioListener() const;
  void AddAudioListener();
  void RemoveAudioListener();

 private:
  void UpdateInput();
};

}  // namespace ZZ
