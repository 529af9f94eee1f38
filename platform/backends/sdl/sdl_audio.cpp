#include "platform/backends/sdl/sdl_audio.h"

#include <algorithm>
#include <cstring>

#include <SDL2/SDL.h>

namespace platform::sdl {
namespace {

// Holds SDL's lock on the device while the voice list changes.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID device) : _device(device) {
    if (_device) SDL_LockAudioDevice(_device);
  }
  ~DeviceLock() {
    if (_device) SDL_UnlockAudioDevice(_device);
  }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID _device;
};

}  // namespace

std::shared_ptr<AudioDevice> AudioDevice::Open(std::string& error) {
  std::shared_ptr<AudioDevice> d(new AudioDevice());
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;  // about 12 ms: a click sounds with the tap
  want.callback = &AudioDevice::Callback;
  want.userdata = d.get();
  d->_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!d->_device) {
    error = std::string("no audio device: ") + SDL_GetError();
    return nullptr;
  }
  d->_rate = have.freq;
  d->_voices.reserve(64);
  SDL_PauseAudioDevice(d->_device, 0);
  return d;
}

AudioDevice::~AudioDevice() {
  if (_device) SDL_CloseAudioDevice(_device);
}

AudioDevice::Voice* AudioDevice::Find(VoiceId id) {
  for (Voice& v : _voices) {
    if (v.id == id) return &v;
  }
  return nullptr;
}

void AudioDevice::Start(const VoiceStart& start) {
  if (!start.clip || start.clip->samples() == 0) return;
  DeviceLock lock(_device);
  _voices.push_back({start.voice, start.clip, 0.0, start.volume, start.loop, false});
}

void AudioDevice::Stop(VoiceId voice) {
  DeviceLock lock(_device);
  _voices.erase(std::remove_if(_voices.begin(), _voices.end(), [voice](const Voice& v) { return v.id == voice; }),
                _voices.end());
}

void AudioDevice::SetPaused(VoiceId voice, bool paused) {
  DeviceLock lock(_device);
  if (Voice* v = Find(voice)) v->paused = paused;
}

void AudioDevice::SetVolume(VoiceId voice, float volume) {
  DeviceLock lock(_device);
  if (Voice* v = Find(voice)) v->volume = volume;
}

void AudioDevice::SetLoop(VoiceId voice, bool loop) {
  DeviceLock lock(_device);
  if (Voice* v = Find(voice)) v->loop = loop;
}

void AudioDevice::Callback(void* self, std::uint8_t* stream, int bytes) {
  static_cast<AudioDevice*>(self)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

void AudioDevice::Mix(float* out, int frames) {
  std::memset(out, 0, static_cast<std::size_t>(frames) * 2 * sizeof(float));
  for (Voice& v : _voices) {
    if (v.paused) continue;
    const AudioClip& clip = *v.clip;
    const int channels = clip.channels();
    const int length = clip.samples();
    const auto& data = clip.data();
    const double step = static_cast<double>(clip.frequency()) / _rate;
    for (int f = 0; f < frames; ++f) {
      if (v.position >= length) {
        if (!v.loop) break;
        v.position -= length;
      }
      // Linear between the two nearest sample frames.
      const int i0 = static_cast<int>(v.position);
      const int i1 = i0 + 1 < length ? i0 + 1 : (v.loop ? 0 : i0);
      const float t = static_cast<float>(v.position - i0);
      for (int c = 0; c < 2; ++c) {
        const int src = std::min(c, channels - 1);
        const float a = data[static_cast<std::size_t>(i0 * channels + src)] / 32768.0f;
        const float b = data[static_cast<std::size_t>(i1 * channels + src)] / 32768.0f;
        out[f * 2 + c] += (a + (b - a) * t) * v.volume;
      }
      v.position += step;
    }
  }
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace platform::sdl
