// Mixes the sounding voices of the audio layer into stereo float frames at a device's
// rate: each voice resampled linearly from its clip's rate, at its volume, looping
// voices round and round, paused ones held where they are; the sum is clipped to
// -1..1. No device here: the desktop's audio output feeds it to SDL, tests call it.
// Not thread-safe by itself; the device guards it.
#pragma once

#include <vector>

#include "platform/audio/audio.h"

namespace platform {

class AudioMixer {
 public:
  explicit AudioMixer(int rate = 44100) : _rate(rate) { _voices.reserve(64); }
  int rate() const { return _rate; }

  void Start(const VoiceStart& start);
  void Stop(VoiceId voice);
  void SetPaused(VoiceId voice, bool paused);
  void SetVolume(VoiceId voice, float volume);
  void SetLoop(VoiceId voice, bool loop);
  // Voices not stopped yet (a finished one waits for its source to stop it).
  std::size_t voices() const { return _voices.size(); }

  // Writes `frames` stereo frames (left, right) into `out`.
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
  Voice* Find(VoiceId id);

  int _rate;
  std::vector<Voice> _voices;
};

}  // namespace platform
