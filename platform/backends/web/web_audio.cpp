#include <map>

#include "platform/backends/web/web_glue.h"
#include "platform/backends/web/web_host.h"

namespace platform::web {
namespace {

// Voices start only while the context runs: a sound asked for before the player's
// first touch would otherwise burst out late, when the context is unlocked.
class WebAudioOutput final : public AudioOutput {
 public:
  void Start(const VoiceStart& start) override {
    if (!start.clip || !web_audio_running()) return;
    web_audio_start(static_cast<double>(start.voice), ClipId(start.clip), start.volume, start.loop ? 1 : 0);
  }
  void Stop(VoiceId voice) override { web_audio_stop(static_cast<double>(voice)); }
  void SetPaused(VoiceId voice, bool paused) override { web_audio_pause(static_cast<double>(voice), paused ? 1 : 0); }
  void SetVolume(VoiceId voice, float volume) override { web_audio_volume(static_cast<double>(voice), volume); }
  void SetLoop(VoiceId voice, bool loop) override { web_audio_loop(static_cast<double>(voice), loop ? 1 : 0); }

 private:
  // Each clip's samples (or an encoded clip's name) cross to the page once. The clips
  // are kept, so an id is never reused for another clip at the same address.
  int ClipId(const AudioClipPtr& clip) {
    auto it = _clips.find(clip.get());
    if (it != _clips.end()) return it->second.id;
    const int id = static_cast<int>(_clips.size()) + 1;
    _clips.emplace(clip.get(), Uploaded{clip, id});
    if (clip->encoded()) {
      web_audio_clip_named(id, clip->name().c_str());
    } else {
      web_audio_clip(id, clip->data().data(), clip->samples(), clip->channels(), clip->frequency());
    }
    return id;
  }

  struct Uploaded {
    AudioClipPtr clip;
    int id;
  };
  std::map<const AudioClip*, Uploaded> _clips;
};

}  // namespace

std::shared_ptr<AudioOutput> MakeWebAudioOutput() {
  if (!web_audio_open()) return nullptr;
  return std::make_shared<WebAudioOutput>();
}

}  // namespace platform::web
