/*
 * Opens SDL's default audio device and feeds it from a mixer. Control calls take the device lock
 * and change the mixer's voices, while SDL's audio thread calls Callback to fill the next buffer.
 * SDL holds the same lock around the callback, so the two never touch the mixer at once.
 */
#include "platform/backends/sdl/sdl_audio.h"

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
  // The device starts paused, so the mixer exists before the callback can run.
  d->_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!d->_device) {
    error = std::string("no audio device: ") + SDL_GetError();
    return nullptr;
  }
  // The mixer takes the rate the device really got, as SDL may change the 44100 asked for.
  d->_mixer = std::make_unique<AudioMixer>(have.freq);
  SDL_PauseAudioDevice(d->_device, 0);
  return d;
}

AudioDevice::~AudioDevice() {
  // Closing ends the callbacks before the mixer they use is destroyed with the members.
  if (_device) SDL_CloseAudioDevice(_device);
}

void AudioDevice::Start(const VoiceStart& start) {
  DeviceLock lock(_device);
  _mixer->Start(start);
}

void AudioDevice::Stop(VoiceId voice) {
  DeviceLock lock(_device);
  _mixer->Stop(voice);
}

void AudioDevice::SetPaused(VoiceId voice, bool paused) {
  DeviceLock lock(_device);
  _mixer->SetPaused(voice, paused);
}

void AudioDevice::SetVolume(VoiceId voice, float volume) {
  DeviceLock lock(_device);
  _mixer->SetVolume(voice, volume);
}

void AudioDevice::SetLoop(VoiceId voice, bool loop) {
  DeviceLock lock(_device);
  _mixer->SetLoop(voice, loop);
}

void AudioDevice::Callback(void* self, std::uint8_t* stream, int bytes) {
  auto* device = static_cast<AudioDevice*>(self);
  // A frame is two floats, 8 bytes, so 4096 bytes ask for 512 frames.
  device->_mixer->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace platform::sdl
