/*
 * Plays clips for game objects and keeps time for them itself: whether a voice has ended follows
 * from the clock and the clip's length, and the output is told what to do but not asked. Each
 * voice has an id, with 0 marking an empty slot; Update retires the ones that have run out. The
 * output belongs to the engine's AudioSystem and is either the registered device or a headless
 * recorder, which logs the calls it receives as events.
 */
#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"
#include "platform/audio/audio_log.h"
#include "platform/core/engine.h"

namespace platform {

// ---- the per-engine output ----

namespace {

// Shared across engines; null means that no device is registered.
std::shared_ptr<AudioOutput>& DeviceOutput() {
  static std::shared_ptr<AudioOutput> device;
  return device;
}

struct AudioSystem {
  // A registered device is shared between systems, while a recorder is made afresh, so each
  // engine's log starts empty.
  AudioSystem() : output(DeviceOutput() ? DeviceOutput() : std::make_shared<HeadlessAudioOutput>()) {}
  std::shared_ptr<AudioOutput> output;
  // Starts at 1 because 0 stands for no voice.
  VoiceId nextVoice = 1;
};

AudioSystem& System() { return Engine::Current().Service<AudioSystem>(); }

double Now() { return Time::realtimeSinceStartup(); }

}  // namespace

namespace Audio {

AudioOutput& Output() { return *System().output; }

// Sets the output for engines to come and switches the current engine at once. Null brings in a
// new recorder with an empty log.
std::shared_ptr<AudioOutput> SetDeviceOutput(std::shared_ptr<AudioOutput> output) {
  std::shared_ptr<AudioOutput> previous = DeviceOutput();
  DeviceOutput() = output;
  if (Engine::HasCurrent()) System().output = output ? output : std::make_shared<HeadlessAudioOutput>();
  return previous;
}

VoiceId NewVoiceId() { return System().nextVoice++; }

AudioLog& HeadlessLog() {
  if (auto* headless = dynamic_cast<HeadlessAudioOutput*>(System().output.get())) return headless->log();
  static AudioLog empty;
  // Callers get a writable reference, so events added through an earlier one are wiped.
  empty.Clear();
  return empty;
}

}  // namespace Audio

// ---- AudioSource ----

VoiceStart AudioSource::MakeStart(const Voice& voice, bool oneShot) const {
  return {voice.id, voice.clip, _volume * voice.scale, oneShot ? false : _loop, oneShot, gameObject().name()};
}

// A looping voice ends only if its clip has no length; without that test an empty clip would loop
// for ever.
bool AudioSource::Ended(const Voice& voice, bool looping, double now) const {
  if (voice.id == 0) return true;
  if (looping && voice.clip->length() > 0) return false;
  return voice.Position(now) >= voice.clip->length();
}

void AudioSource::StopVoice(Voice& voice) {
  if (voice.id == 0) return;
  Audio::Output().Stop(voice.id);
  // Resetting the slot sets its id to 0, so a second stop sends nothing.
  voice = Voice{};
}

void AudioSource::SetClip(AudioClipPtr clip) {
  if (clip == _clip) return;
  StopVoice(_main);
  _clip = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
  if (loop == _loop) return;
  const double now = Now();
  if (_main.id != 0) {
    // Asks whether the voice would be over without looping, since that is how it has played until
    // now.
    if (loop && Ended(_main, false, now)) {
      StopVoice(_main);  // already over: looping does not bring it back
    } else if (!loop && _main.clip->length() > 0) {
      // The clip finishes the round it is in.
      _main.position = std::fmod(_main.Position(now), static_cast<double>(_main.clip->length()));
      _main.mark = now;
    }
  }
  _loop = loop;
  // The id is tested again because the voice may have been stopped just above.
  if (_main.id != 0) Audio::Output().SetLoop(_main.id, loop);
}

void AudioSource::SetVolume(float volume) {
  _volume = std::clamp(volume, 0.0f, 1.0f);
  if (_main.id != 0) Audio::Output().SetVolume(_main.id, _volume);
  for (const Voice& v : _oneShots) Audio::Output().SetVolume(v.id, _volume * v.scale);
}

// Restarts from the beginning under a new id, even if the same clip is sounding.
void AudioSource::Play() {
  if (!_clip || !isActiveAndEnabled()) return;
  StopVoice(_main);
  _main.id = Audio::NewVoiceId();
  _main.clip = _clip;
  _main.mark = Now();
  Audio::Output().Start(MakeStart(_main, false));
}

void AudioSource::Stop() {
  StopVoice(_main);
  for (Voice& v : _oneShots) StopVoice(v);
  _oneShots.clear();
}

void AudioSource::Pause() {
  const double now = Now();
  // Voices already over go first, because Retire passes over paused ones and would keep them until
  // they are released.
  Retire(now);
  auto hold = [&](Voice& v) {
    if (v.id == 0 || v.paused) return;
    // The position is taken while the voice still counts as running, then frozen by the flag.
    v.position = v.Position(now);
    v.paused = true;
    Audio::Output().SetPaused(v.id, true);
  };
  hold(_main);
  for (Voice& v : _oneShots) hold(v);
}

void AudioSource::UnPause() {
  const double now = Now();
  auto release = [&](Voice& v) {
    if (v.id == 0 || !v.paused) return;
    v.paused = false;
    // Counting restarts from now, so the time spent paused is not added to the position.
    v.mark = now;
    Audio::Output().SetPaused(v.id, false);
  };
  release(_main);
  for (Voice& v : _oneShots) release(v);
}

bool AudioSource::isPlaying() const {
  return _main.id != 0 && !_main.paused && !Ended(_main, _loop, Now());
}

float AudioSource::time() const {
  if (_main.id == 0) return 0;
  const double length = _main.clip->length();
  double position = _main.Position(Now());
  if (_loop && length > 0) position = std::fmod(position, length);
  // Caps a voice that has ended but has not been retired yet.
  return static_cast<float>(std::min(position, length));
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  if (!clip || !isActiveAndEnabled()) return;
  const double now = Now();
  Retire(now);
  Voice v;
  v.id = Audio::NewVoiceId();
  v.clip = std::move(clip);
  // A negative scale becomes silence, while one above 1 is kept.
  v.scale = std::max(volumeScale, 0.0f);
  v.mark = now;
  Audio::Output().Start(MakeStart(v, true));
  _oneShots.push_back(std::move(v));
}

int AudioSource::oneShotsPlaying() const {
  const double now = Now();
  return static_cast<int>(std::count_if(_oneShots.begin(), _oneShots.end(),
                                        [&](const Voice& v) { return !v.paused && !Ended(v, false, now); }));
}

// StopVoice zeroes the ids of ended one-shots, and the erase below removes those slots. Paused
// voices are kept.
void AudioSource::Retire(double now) {
  if (_main.id != 0 && !_main.paused && Ended(_main, _loop, now)) StopVoice(_main);
  for (Voice& v : _oneShots) {
    if (!v.paused && Ended(v, false, now)) StopVoice(v);
  }
  std::erase_if(_oneShots, [](const Voice& v) { return v.id == 0; });
}

void AudioSource::OnEnable() {
  if (_playOnAwake && _clip) Play();
}

void AudioSource::Update() { Retire(Now()); }

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

// ---- the headless recorder ----

std::vector<AudioEvent> AudioLog::Starts(std::string_view clip) const {
  std::vector<AudioEvent> out;
  for (const AudioEvent& e : _events) {
    if (e.kind == AudioEvent::Kind::Start && (clip.empty() || e.clip == clip)) out.push_back(e);
  }
  return out;
}

std::vector<float> AudioLog::StartVolumes(std::string_view clip) const {
  std::vector<float> out;
  for (const AudioEvent& e : Starts(clip)) out.push_back(e.volume);
  return out;
}

void HeadlessAudioOutput::Start(const VoiceStart& start) {
  // Stored before recording, because Record takes the clip and source names from this map.
  _voices[start.voice] = start;
  Record(AudioEvent::Kind::Start, start.voice);
}

void HeadlessAudioOutput::Stop(VoiceId voice) {
  // Recorded before the erase, or the event would lose its names.
  Record(AudioEvent::Kind::Stop, voice);
  _voices.erase(voice);
}

void HeadlessAudioOutput::SetPaused(VoiceId voice, bool paused) {
  Record(paused ? AudioEvent::Kind::Pause : AudioEvent::Kind::Resume, voice);
}

void HeadlessAudioOutput::SetVolume(VoiceId voice, float volume) {
  if (auto it = _voices.find(voice); it != _voices.end()) it->second.volume = volume;
  Record(AudioEvent::Kind::Volume, voice);
}

void HeadlessAudioOutput::SetLoop(VoiceId voice, bool loop) {
  if (auto it = _voices.find(voice); it != _voices.end()) it->second.loop = loop;
  Record(AudioEvent::Kind::Loop, voice);
}

// An unknown voice still yields an event, with empty names and zero volume. Without a current
// engine the times stay 0.
void HeadlessAudioOutput::Record(AudioEvent::Kind kind, VoiceId voice) {
  AudioEvent e{kind, voice, "", "", 0, false, false, 0, 0, 0};
  if (auto it = _voices.find(voice); it != _voices.end()) {
    const VoiceStart& s = it->second;
    e.clip = s.clip ? s.clip->name() : "";
    e.source = s.source;
    e.volume = s.volume;
    e.loop = s.loop;
    e.oneShot = s.oneShot;
  }
  if (Engine::HasCurrent()) {
    e.frame = Time::frameCount();
    e.time = Time::time();
    e.realTime = Time::realtimeSinceStartup();
  }
  _log.Add(std::move(e));
}

}  // namespace platform
