// The desktop's audio output: SDL2's audio device mixes every sounding voice of the
// audio layer (platform/audio/audio.h), resampled to the device's rate, each at its
// volume, looping ones round and round. The voice list is shared with SDL's audio
// thread; changes to it are made under SDL's device lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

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

  int rate() const { return _rate; }
  // Mixes `frames` stereo frames into `out` (the device's callback; tests may call it).
  void Mix(float* out, int frames);

 private:
  struct Voice {
    VoiceId id;
    AudioClipPtr clip;
    double position = 0;  // in the clip's sample frames
    float volume = 1;
    bool loop = false;
    bool paused = false;
  };
  AudioDevice() = default;
  Voice* Find(VoiceId id);
  static void Callback(void* self, std::uint8_t* stream, int bytes);

  std::uint32_t _device = 0;
  int _rate = 44100;
  std::vector<Voice> _voices;
};

}  // namespace platform::sdl
