// The desktop's audio output: SDL2's audio device plays the audio layer's voices
// through the mixer (platform/audio/audio_mixer.h). The mixer runs on SDL's audio
// thread; changes to its voices are made under SDL's device lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/audio.h"
#include "platform/audio/audio_mixer.h"

namespace platform::sdl {

class AudioDevice : public AudioOutput {
 public:
  // Opens the default device; none (with the reason) when there is none to open.
  static std::shared_ptr<AudioDevice> Open(std::string& error);
  ~AudioDevice() override;

  void Start(const VoiceStart& start) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetLoop(VoiceId voice, bool loop) override;

 private:
  AudioDevice() = default;
  static void Callback(void* self, std::uint8_t* stream, int bytes);

  std::uint32_t _device = 0;
  std::unique_ptr<AudioMixer> _mixer;
};

}  // namespace platform::sdl
