/*
 * Adds voices into a stereo buffer, reading each clip at a fractional position that persists from
 * one Mix call to the next. The other methods change the voice list by id, and an unknown id is
 * ignored. A voice that runs out stays listed, silent, until Stop removes it.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cstring>

namespace platform {

AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
  for (Voice& v : _voices) {
    if (v.id == id) return &v;
  }
  return nullptr;
}

void AudioMixer::Start(const VoiceStart& start) {
  // Refusing clips without frames means Mix has at least one frame to read in a voice's clip.
  if (!start.clip || start.clip->samples() == 0) return;
  _voices.push_back({start.voice, start.clip, 0.0, start.volume, start.loop, false});
}

void AudioMixer::Stop(VoiceId voice) {
  _voices.erase(std::remove_if(_voices.begin(), _voices.end(), [voice](const Voice& v) { return v.id == voice; }),
                _voices.end());
}

void AudioMixer::SetPaused(VoiceId voice, bool paused) {
  if (Voice* v = Find(voice)) v->paused = paused;
}

void AudioMixer::SetVolume(VoiceId voice, float volume) {
  if (Voice* v = Find(voice)) v->volume = volume;
}

void AudioMixer::SetLoop(VoiceId voice, bool loop) {
  if (Voice* v = Find(voice)) v->loop = loop;
}

void AudioMixer::Mix(float* out, int frames) {
  std::memset(out, 0, static_cast<std::size_t>(frames) * 2 * sizeof(float));
  for (Voice& v : _voices) {
    if (v.paused) continue;
    const AudioClip& clip = *v.clip;
    if (clip.data().empty()) continue;  // an encoded clip: this output does not decode
    const int channels = clip.channels();
    const int length = clip.samples();
    const auto& data = clip.data();
    // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz device advances by 0.5, so every
    // second output frame is interpolated.
    const double step = static_cast<double>(clip.frequency()) / _rate;
    for (int f = 0; f < frames; ++f) {
      if (v.position >= length) {
        if (!v.loop) break;
        v.position -= length;
      }
      // Linear between the two nearest sample frames; a loop reads on from its start.
      const int i0 = static_cast<int>(v.position);
      // On a clip's last frame there is no next one: a loop blends towards frame 0, other voices
      // hold the last value.
      const int i1 = i0 + 1 < length ? i0 + 1 : (v.loop ? 0 : i0);
      const float t = static_cast<float>(v.position - i0);
      for (int c = 0; c < 2; ++c) {
        const int src = std::min(c, channels - 1);  // mono to both sides
        const float a = data[static_cast<std::size_t>(i0 * channels + src)] / 32768.0f;
        const float b = data[static_cast<std::size_t>(i1 * channels + src)] / 32768.0f;
        out[f * 2 + c] += (a + (b - a) * t) * v.volume;
      }
      v.position += step;
    }
  }
  // Clipped after the whole sum, so loud voices can still cancel each other.
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace platform
