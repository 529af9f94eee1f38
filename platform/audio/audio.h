// Audio: clips decoded from WAV files, sources that play them on scene objects, and
// the output a backend implements to make them heard.
//
// A source keeps its own playback position on the engine's real-time clock (audio
// does not slow down with the time scale), so isPlaying() turns false when a
// non-looping clip has sounded to its end, on every backend alike. The output only
// hears about voices starting, stopping, pausing and changing volume; the headless
// output (audio_log.h) records those, with the frame and time they happened.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"

namespace platform {

// 16-bit PCM samples, interleaved by channel. Immutable once made; shared by sources.
// A clip may come without its samples, only their length: an Ogg Opus clip, which the
// device output decodes itself (the web page's browser does).
class AudioClip {
 public:
  AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> samples);
  // A clip of `frames` sample frames whose samples the device output decodes.
  AudioClip(std::string name, int channels, int frequency, int frames);

  const std::string& name() const { return _name; }
  int channels() const { return _channels; }
  int frequency() const { return _frequency; }  // sample frames per second
  int samples() const { return _frames; }       // sample frames (per channel)
  float length() const { return _length; }      // seconds
  const std::vector<std::int16_t>& data() const { return _data; }  // empty for an encoded clip
  bool encoded() const { return _data.empty() && _frames > 0; }

  // Decodes a RIFF/WAVE file of PCM samples, 8 or 16 bits, mono or stereo. Returns
  // none for anything else and puts the reason into `error` when given.
  static std::shared_ptr<const AudioClip> FromWav(std::string name, const std::vector<std::uint8_t>& bytes,
                                                  std::string* error = nullptr);
  // Reads and decodes a WAV file; a missing or bad file gives none and a log line.
  static std::shared_ptr<const AudioClip> LoadWav(const std::filesystem::path& file, std::string name);
  // The length and channels of an Ogg Opus stream (48,000 frames a second, less the
  // encoder's pre-skip), as an encoded clip. None for anything else, with the reason
  // in `error` when given.
  static std::shared_ptr<const AudioClip> FromOggOpus(std::string name, const std::vector<std::uint8_t>& bytes,
                                                      std::string* error = nullptr);
  // Silence of the given length (stand-ins and tests).
  static std::shared_ptr<const AudioClip> Silent(std::string name, float seconds, int frequency = 8000);

 private:
  std::string _name;
  int _channels;
  int _frequency;
  int _frames;
  float _length;
  std::vector<std::int16_t> _data;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// One sounding copy of a clip, as the output knows it.
using VoiceId = std::uint64_t;
struct VoiceStart {
  VoiceId voice;
  AudioClipPtr clip;
  float volume;        // 0..1, the source volume times any one-shot scale
  bool loop;
  bool oneShot;        // started by PlayOneShot
  std::string source;  // name of the source's object, for logs
};

// What a backend implements to make voices heard. Voices that reach the end of a
// non-looping clip are stopped by their source; the backend need not report it.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void Start(const VoiceStart& start) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void SetLoop(VoiceId voice, bool loop) = 0;
};

// Plays clips from its scene object. Stops everything when disabled or destroyed.
class AudioSource : public Component {
 public:
  AudioSource() = default;
  explicit AudioSource(AudioClipPtr clip, bool playOnAwake = true) : _clip(std::move(clip)), _playOnAwake(playOnAwake) {}

  const AudioClipPtr& clip() const { return _clip; }
  // A new clip stops what Play started; one-shots go on.
  void SetClip(AudioClipPtr clip);
  bool loop() const { return _loop; }
  void SetLoop(bool loop);
  float volume() const { return _volume; }
  void SetVolume(float volume);  // clamped to 0..1; sounding voices follow
  bool playOnAwake() const { return _playOnAwake; }
  void SetPlayOnAwake(bool play) { _playOnAwake = play; }

  // Starts the clip from its beginning (also after Pause). Without a clip: nothing.
  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  // Holds the clip and the one-shots where they are; UnPause goes on from there.
  void Pause();
  void UnPause();
  void Resume() { UnPause(); }
  // The clip that Play started is sounding: not stopped, not paused, not past its end.
  bool isPlaying() const;
  // Seconds into the clip that Play started (0 when none).
  float time() const;

  // Plays `clip` once over whatever sounds, at volume × volumeScale; copies overlap.
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);
  // One-shots still sounding.
  int oneShotsPlaying() const;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Voice {
    VoiceId id = 0;
    AudioClipPtr clip;
    float scale = 1;         // one-shot volume factor
    double position = 0;     // seconds, at `mark`
    double mark = 0;         // real time when position was taken
    bool paused = false;
    double Position(double now) const { return paused ? position : position + (now - mark); }
  };
  VoiceStart MakeStart(const Voice& voice, bool oneShot) const;
  bool Ended(const Voice& voice, bool looping, double now) const;
  void Retire(double now);
  void StopVoice(Voice& voice);

  AudioClipPtr _clip;
  bool _loop = false;
  float _volume = 1;
  bool _playOnAwake = true;
  Voice _main;  // id 0: nothing started by Play
  std::vector<Voice> _oneShots;
};

namespace Audio {

// The current engine's output. Each engine starts with a fresh headless recorder,
// or with the device output a front end installed.
AudioOutput& Output();
// Installs the output for engines created from now on (and the current one); empty:
// the headless recorder. Returns the previous device output.
std::shared_ptr<AudioOutput> SetDeviceOutput(std::shared_ptr<AudioOutput> output);
VoiceId NewVoiceId();

// Clips by id, read from "<folder>/Audio/<id>.wav", or where there is none from
// "<folder>/Audio/<id>.opus" as an encoded clip. The folder starts as the assets
// folder. An id that is not letters, digits, '_' or '-' is refused (it must not
// reach outside the folder); it and a missing or bad file give none and a log line.
AudioClipPtr LoadClip(std::string_view id);
std::filesystem::path SetClipFolder(std::filesystem::path folder);  // returns the previous one
std::filesystem::path ClipFolder();

}  // namespace Audio
}  // namespace platform
