// The persistent full-screen fade overlay. It fades the screen out before a full-scene
// command and back in after it, and serves as a shield, held at the first frame of the
// fade-out (transparent, but catching every touch), while popups and views open and
// close. It catches touches in every state but the fade-in, when the new scene is
// already drawn and takes them (Back still waits for the fade-in's end). Made by the scene manager from the "SceneTransition" template; its Active flag
// is what SceneManager::ActiveShield reads.
//
// States:
//   SHIELD_OFF     --ShieldOn-->                         SHIELD_ON
//   SHIELD_ON      --ShieldOff, a popup/view shown, any screen hidden-->  SHIELD_OFF
//   any            --FadeOutScene, fade time > 0-->      SHIELD_FADE_OUT --clip end--> SCENE_LOADING
//   any            --FadeOutScene, fade time 0-->        SCENE_LOADING at once
//   any            --FadeInScene-->                      SHIELD_FADE_IN  --clip end--> SHIELD_OFF
// ShieldOn outside SHIELD_OFF and ShieldOff outside SHIELD_ON do nothing, so a popup
// opened during a fade neither restarts nor ends it.
//
// A zero-time fade-in still ends like a timed one: the overlay turns transparent at
// once and the end (overlay down, the scene's shown notification) follows in the same
// frame's tween step, after the command that started it has finished.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/clip_player.h"

namespace platform {
class Image;
}

namespace ZZ {

class SceneTransition : public platform::Component {
 public:
  enum class State : std::int32_t {
    SHIELD_OFF = 0,
    SHIELD_ON = 1,
    SHIELD_FADE_IN = 2,
    SHIELD_FADE_OUT = 3,
    SCENE_LOADING = 4,
  };

  platform::ClipPlayer* m_ShieldAnimation = nullptr;  // plays the two clips
  std::string m_FadeInAnimName = "FadeIn";
  std::string m_FadeOutAnimName = "FadeOut";

  // Survives scene replacement.
  void Awake() override;
  void OnDestroy() override;

  bool Active() const { return m_Active; }
  // Stores the flag and shows or hides the overlay object.
  void SetActive(bool active);
  State state() const { return m_State; }
  void SetState(State state) { setState(state); }
  const std::string& sceneName() const { return m_SceneName; }
  bool clearAll() const { return m_ClearAll; }

  void ShieldOn();
  void ShieldOff();
  void FadeOutScene();
  void FadeInScene();
  void LoadScene(const std::string& sceneName, bool clearAll);
  // The ends of the two clips.
  void OnFadedOut();
  void OnFadedIn();

 private:
  platform::ClipState* clip(const std::string& name) const;
  void setState(State state);

  std::string m_SceneName;
  bool m_ClearAll = false;
  bool m_Active = false;
  State m_State = State::SHIELD_OFF;
  platform::Tween m_ZeroFadeIn;  // the pending end of a zero-time fade-in
};

// Beside the overlay's clip player: receives the clips' "alpha" curve and their end
// events, and tints the full-screen image black with that opacity.
class SceneTransitionEventTrigger : public platform::Component,
                                    public platform::ClipPropertyReceiver,
                                    public platform::ClipEventReceiver {
 public:
  float alpha = 0.0f;  // 0 transparent, 1 covering; animated by the clips
  SceneTransition* target = nullptr;
  platform::Image* image = nullptr;

  void Update() override;
  bool SetClipProperty(std::string_view property, float value) override;
  void OnClipEvent(std::string_view function) override;
  void OnFadedIn();
  void OnFadedOut();

 private:
  void applyAlpha();
};

}  // namespace ZZ
