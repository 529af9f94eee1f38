// The game's sounds and music by text id, and the player's sound and music switches.
// One lives for the whole run on the surviving "AudioPlayer" object; everyone reaches
// it through G::AudioPlayer. Regular sounds (the ids given to Ready) go through a
// throttle: at most ten copies of one id overlap, each further copy quieter.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"

class AudioPlayer : public platform::Component {
 public:
  // One clip of the catalogue and the id it is played by.
  struct AudioClipData {
    platform::AudioClipPtr AudioClip;
    std::string AudioId;
  };
  // Copies of a regular id sounding through the throttle right now.
  struct AudioPlayedTime {
    std::string AudioId;
    int SimultaneousPlayCount = 0;
  };

  // Most copies of one regular id that sound at once.
  static constexpr int MaxSimultaneousPlays = 10;
  // A throttled copy counts as sounding for this share of its clip's length.
  static constexpr float ThrottleWindowOfLength = 0.4f;
  static constexpr float LoopMusicVolume = 0.3f;

  // Keeps its object alive across scene changes.
  void Awake() override;

  // Makes the four sources on this object: sound, regular, music, looping music.
  void Init();
  // Takes the catalogue and the regular ids, then applies the stored switches
  // ("is_enable_sound", "is_enable_music"; on when absent).
  void Ready(std::vector<AudioClipData> data, std::vector<std::string> regularAudioIds);

  // Regular ids through the throttle, others once at full volume. Nothing while sound is off.
  void PlaySound(const std::string& audioId);
  // Once over what sounds, at `volumeScale`; never throttled.
  void PlaySound(const std::string& audioId, float volumeScale);
  // Stops every sound of the (non-regular) sound source; the id is not looked at.
  void StopSound(const std::string& audioId);

  void PlayBackgroundMusic(const std::string& audioId);
  void PlayLoopBackgroundMusic(const std::string& audioId);
  void StopBackgroundMusic();
  void StopLoopBackgroundMusic();
  void PauseLoopBackgroundMusic();
  void ResumeLoopBackgroundMusic();
  void SetMusicVolume(float value);

  // The switches. Writes go to the preference store without a save: they persist with
  // the store's next save.
  bool IsEnableSound() const { return _isEnableSound; }
  void SetIsEnableSound(bool value);
  bool IsEnableMusic() const { return _isEnableMusic; }
  // Setting the current value does nothing at all.
  void SetIsEnableMusic(bool value);

  const std::vector<AudioPlayedTime>& PlayedTimes() const { return _times; }
  // The sources, once Init has made them (tests and diagnostics).
  platform::AudioSource* SoundSource() const { return _soundAudioSource.get(); }
  platform::AudioSource* RegularSource() const { return _regularSoundAudioSource.get(); }
  platform::AudioSource* MusicSource() const { return _musicAudioSource.get(); }
  platform::AudioSource* MusicLoopSource() const { return _musicLoopAudioSource.get(); }

  // A catalogue of the clips "Audio/<id>.wav" of the clip folder, in id order; an id
  // without a usable file keeps an entry without a clip (and a log line).
  static std::vector<AudioClipData> LoadCatalogue(const std::vector<std::string>& audioIds);

 private:
  platform::AudioClipPtr findAudioClipById(const std::optional<std::string>& audioId);
  void applyMusicSwitch();
  platform::Routine playThrottled(std::size_t timeIndex, bool autoScaleVolume, float maxVolume);

  platform::ObjectRef<platform::AudioSource> _regularSoundAudioSource;
  platform::ObjectRef<platform::AudioSource> _soundAudioSource;
  platform::ObjectRef<platform::AudioSource> _musicAudioSource;
  platform::ObjectRef<platform::AudioSource> _musicLoopAudioSource;
  std::vector<AudioClipData> _audioClipData;
  bool _isEnableSound = false;
  bool _isEnableMusic = false;
  std::optional<std::string> _currentMusicId;
  int _currentIndexMusicAudioSource = 0;  // 0: the once-source, 1: the looping source
  std::unordered_map<std::string, platform::AudioClipPtr> _audioClipCaches;  // none remembered too
  std::vector<std::string> _regularAudioIds;
  std::vector<AudioPlayedTime> _times;  // indexed by the running throttles: only grows
};
