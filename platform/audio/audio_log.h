// The headless audio output: plays nothing and records every voice event with the
// frame and the time it happened, so tests can read what sounded and how loud.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/recent.h"

namespace platform {

struct AudioEvent {
  enum class Kind { Start, Stop, Pause, Resume, Volume, Loop };
  Kind kind;
  VoiceId voice;
  std::string clip;    // clip name
  std::string source;  // name of the source's object
  float volume;        // at the event
  bool loop;
  bool oneShot;
  std::uint64_t frame;  // the engine's frame count
  double time;          // game time, seconds
  double realTime;      // real time, seconds
};

class AudioLog {
 public:
  const std::vector<AudioEvent>& Events() const { return _events; }
  // Voices started, in order; only those of `clip` when it is given.
  std::vector<AudioEvent> Starts(std::string_view clip = {}) const;
  // Volumes of the voices started, in order (of `clip` when given).
  std::vector<float> StartVolumes(std::string_view clip = {}) const;
  void Clear() { _events.clear(); }
  // Keeps the last few hundred events (platform/core/recent.h).
  void Add(AudioEvent event) { PushRecent(_events, std::move(event)); }

 private:
  std::vector<AudioEvent> _events;
};

class HeadlessAudioOutput : public AudioOutput {
 public:
  void Start(const VoiceStart& start) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetLoop(VoiceId voice, bool loop) override;

  AudioLog& log() { return _log; }
  // Voices started and not stopped.
  std::size_t VoiceCount() const { return _voices.size(); }

 private:
  void Record(AudioEvent::Kind kind, VoiceId voice);
  AudioLog _log;
  std::unordered_map<VoiceId, VoiceStart> _voices;
};

namespace Audio {
// The current engine's recorder; an empty log when a device output is installed.
AudioLog& HeadlessLog();
}  // namespace Audio

}  // namespace platform
