/*
 * Plays sounds and music by text id through four sources on one object. A play call looks its id
 * up in the cached catalogue and hands the clip to a source, unless its switch is off. Init has to
 * make the sources before anything can sound, and Ready then brings the clips and turns the
 * switches to their stored values. The music calls note the wanted id and source even while music
 * is off, so that turning it on later can start that track.
 */
#include "audio/audio_player.h"

#include <algorithm>

#include "app/constants.h"
#include "platform/core/engine.h"
#include "platform/data/prefs.h"

using platform::AudioClipPtr;
using platform::AudioSource;
namespace Keys = C::PlayerPrefKeys;

void AudioPlayer::Awake() {
  gameObject().engine().DontDestroyOnLoad(&gameObject());
}

void AudioPlayer::Init() {
  auto make = [this](bool loop) {
    auto* source = gameObject().AddComponent<AudioSource>(nullptr, false);
    source->SetLoop(loop);
    return platform::ObjectRef<AudioSource>(source);
  };
  _soundAudioSource = make(false);
  _regularSoundAudioSource = make(false);
  _musicAudioSource = make(false);
  _musicLoopAudioSource = make(true);
  _musicLoopAudioSource->SetVolume(LoopMusicVolume);
}

// Both switches start out false, so play calls made before this return without a lookup and leave
// no misses in the cache. The catalogue is moved in before the switches are applied, because
// turning music on looks up the current id at once.
void AudioPlayer::Ready(std::vector<AudioClipData> data, std::vector<std::string> regularAudioIds) {
  _audioClipData = std::move(data);
  _regularAudioIds = std::move(regularAudioIds);
  SetIsEnableSound(platform::PlayerPrefs::GetInt(Keys::IsEnableSound, 1) > 0);
  SetIsEnableMusic(platform::PlayerPrefs::GetInt(Keys::IsEnableMusic, 1) > 0);
}

AudioClipPtr AudioPlayer::findAudioClipById(const std::optional<std::string>& audioId) {
  if (!audioId) return nullptr;
  if (auto cached = _audioClipCaches.find(*audioId); cached != _audioClipCaches.end()) return cached->second;
  AudioClipPtr clip;
  auto it = std::find_if(_audioClipData.begin(), _audioClipData.end(),
                         [&](const AudioClipData& d) { return d.AudioId == *audioId; });
  if (it != _audioClipData.end()) clip = it->AudioClip;
  // A miss is cached as a null clip too, so an id without an entry costs one search of the list
  // and not one per play.
  _audioClipCaches.emplace(*audioId, clip);
  return clip;
}

void AudioPlayer::PlaySound(const std::string& audioId) {
  if (!_isEnableSound) return;
  AudioClipPtr clip = findAudioClipById(audioId);
  if (std::find(_regularAudioIds.begin(), _regularAudioIds.end(), audioId) != _regularAudioIds.end()) {
    auto it = std::find_if(_times.begin(), _times.end(), [&](const AudioPlayedTime& t) { return t.AudioId == audioId; });
    // Taken before push_back, which may invalidate `it`. For a new id `it` is the end, so the
    // index equals the old size, just where the new entry lands: with two entries it is 2.
    std::size_t index = static_cast<std::size_t>(it - _times.begin());
    if (it == _times.end()) _times.push_back({audioId, 0});
    StartCoroutine(playThrottled(index, true, 1.0f));
    return;
  }
  if (clip && _soundAudioSource) _soundAudioSource->PlayOneShot(clip, 1.0f);
}

void AudioPlayer::PlaySound(const std::string& audioId, float volumeScale) {
  if (!_isEnableSound) return;
  AudioClipPtr clip = findAudioClipById(audioId);
  if (clip && _soundAudioSource) _soundAudioSource->PlayOneShot(clip, volumeScale);
}

void AudioPlayer::StopSound(const std::string& /*audioId*/) {
  if (!_isEnableSound) return;
  if (_soundAudioSource) _soundAudioSource->Stop();
}

platform::Routine AudioPlayer::playThrottled(std::size_t timeIndex, bool autoScaleVolume, float maxVolume) {
  // An index, not a reference: _times may grow while this copy waits.
  if (_times[timeIndex].SimultaneousPlayCount > MaxSimultaneousPlays - 1) co_return;
  // The count includes this copy, so the first one gets 1 and plays at full volume.
  const int count = ++_times[timeIndex].SimultaneousPlayCount;
  float volume = maxVolume;
  if (autoScaleVolume && count >= 1) {
    // With maxVolume 1 the second copy plays at 0.9, the fifth at 0.6 and the tenth at about 0.1.
    volume = maxVolume * (1.0f - static_cast<float>(count - 1) / 10.0f);
    if (volume <= 0) volume = 0.1f;
  }
  AudioClipPtr clip = findAudioClipById(_times[timeIndex].AudioId);
  // A regular id without a clip plays nothing but still takes its turn, so its count
  // always comes back down.
  if (clip && _regularSoundAudioSource) _regularSoundAudioSource->PlayOneShot(clip, volume);
  // The place is held for 0.4 of the clip's length: a 2 s clip frees it after 0.8 s, while its
  // tail may still sound under newer copies.
  co_yield platform::WaitForSeconds{clip ? ThrottleWindowOfLength * clip->length() : 0.0f};
  --_times[timeIndex].SimultaneousPlayCount;
}

void AudioPlayer::PlayBackgroundMusic(const std::string& audioId) {
  // Noted before the switch is checked, since applyMusicSwitch reads both fields when music is
  // turned on.
  _currentMusicId = audioId;
  _currentIndexMusicAudioSource = 0;
  if (!_isEnableMusic || !_musicAudioSource) return;
  AudioClipPtr clip = findAudioClipById(audioId);
  if (_musicAudioSource->clip() != clip) _musicAudioSource->SetClip(clip);
  // Play is called even when the clip is unchanged, whereas the looping version leaves a source
  // that is already playing alone.
  _musicAudioSource->Play();
}

void AudioPlayer::PlayLoopBackgroundMusic(const std::string& audioId) {
  _currentMusicId = audioId;
  _currentIndexMusicAudioSource = 1;
  if (!_isEnableMusic || !_musicLoopAudioSource) return;
  AudioClipPtr clip = findAudioClipById(audioId);
  if (_musicLoopAudioSource->clip() != clip) {
    _musicLoopAudioSource->SetLoop(true);
    _musicLoopAudioSource->SetClip(clip);
  }
  if (!_musicLoopAudioSource->isPlaying()) _musicLoopAudioSource->Play();
}

void AudioPlayer::StopBackgroundMusic() {
  // Both music sources share this id. Stop the old track before starting one on the other source,
  // or the new track's id is forgotten and the switch can't bring it back.
  _currentMusicId.reset();
  if (_musicAudioSource) _musicAudioSource->Stop();
}

void AudioPlayer::StopLoopBackgroundMusic() {
  _currentMusicId.reset();
  if (_musicLoopAudioSource) _musicLoopAudioSource->Stop();
}

void AudioPlayer::PauseLoopBackgroundMusic() {
  if (_musicLoopAudioSource) _musicLoopAudioSource->Pause();
}

void AudioPlayer::ResumeLoopBackgroundMusic() {
  if (_musicLoopAudioSource) _musicLoopAudioSource->UnPause();
}

void AudioPlayer::SetMusicVolume(float value) {
  if (_musicLoopAudioSource) _musicLoopAudioSource->SetVolume(value);
}

void AudioPlayer::SetIsEnableSound(bool value) {
  _isEnableSound = value;
  platform::PlayerPrefs::SetInt(Keys::IsEnableSound, value ? 1 : 0);
}

void AudioPlayer::SetIsEnableMusic(bool value) {
  if (value == _isEnableMusic) return;
  // Set before applyMusicSwitch, which reads the flag to choose between Play and Stop.
  _isEnableMusic = value;
  applyMusicSwitch();
  platform::PlayerPrefs::SetInt(Keys::IsEnableMusic, value ? 1 : 0);
}

// Acts on the source chosen by the last music call. With no current id the lookup gives null, and
// the source's clip is cleared.
void AudioPlayer::applyMusicSwitch() {
  AudioClipPtr clip = findAudioClipById(_currentMusicId);
  AudioSource* source = nullptr;
  if (_currentIndexMusicAudioSource == 0) source = _musicAudioSource.get();
  if (_currentIndexMusicAudioSource == 1) source = _musicLoopAudioSource.get();
  if (!source) return;
  source->SetClip(clip);
  if (_isEnableMusic) {
    source->Play();
  } else {
    source->Stop();
  }
}

std::vector<AudioPlayer::AudioClipData> AudioPlayer::LoadCatalogue(const std::vector<std::string>& audioIds) {
  std::vector<AudioClipData> catalogue;
  catalogue.reserve(audioIds.size());
  for (const std::string& id : audioIds) catalogue.push_back({platform::Audio::LoadClip(id), id});
  return catalogue;
}
