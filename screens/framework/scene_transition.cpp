/*
 * Takes the black overlay through a scene change. LoadScene stores the target and starts the
 * fade-out; the clip's end event travels through the event trigger to OnFadedOut, which hands the
 * stored name and flag to SceneManager. FadeInScene and OnFadedIn do the same on the way back.
 * With a fade time of zero no clip event is awaited: the fade-out's end is called directly and the
 * fade-in's end comes from a tween.
 */
#include "screens/framework/scene_transition.h"

#include "platform/core/engine.h"
#include "platform/ui/graphic.h"
#include "screens/framework/scene_manager.h"

namespace ZZ {

void SceneTransition::Awake() { platform::Engine::Current().DontDestroyOnLoad(&gameObject()); }

void SceneTransition::OnDestroy() {
  // The tween's callback holds a raw this, so it must not outlive the component.
  if (m_ZeroFadeIn.IsActive()) m_ZeroFadeIn.Kill();
}

void SceneTransition::setState(State state) {
  m_State = state;
  // Fading in, the scene is already drawn: touches go through to it, so a swipe made as
  // soon as the board shows is not lost. Otherwise the overlay catches them.
  if (auto* trigger = gameObject().GetComponent<SceneTransitionEventTrigger>(); trigger && trigger->image) {
    trigger->image->SetRaycastTarget(state != State::SHIELD_FADE_IN);
  }
}

void SceneTransition::SetActive(bool active) {
  m_Active = active;
  gameObject().SetActive(active);
}

platform::ClipState* SceneTransition::clip(const std::string& name) const {
  return m_ShieldAnimation ? m_ShieldAnimation->GetState(name) : nullptr;
}

void SceneTransition::ShieldOn() {
  if (m_State != State::SHIELD_OFF) return;
  setState(State::SHIELD_ON);
  SetActive(true);
  // Held at the fade-out's first frame.
  if (platform::ClipState* fadeOut = clip(m_FadeOutAnimName)) {
    fadeOut->time = 0.0f;
    m_ShieldAnimation->Play(m_FadeOutAnimName);
    // Sample applies the pose at time 0. Stop then keeps the clip from running on to its end
    // event, which would call OnFadedOut and load a scene.
    m_ShieldAnimation->Sample();
    m_ShieldAnimation->Stop();
  }
}

void SceneTransition::ShieldOff() {
  if (m_State != State::SHIELD_ON) return;
  setState(State::SHIELD_OFF);
  SetActive(false);
}

void SceneTransition::FadeOutScene() {
  const float fadeTime = SceneManager::SceneFadeTime();
  if (fadeTime == 0.0f) {
    // Has an effect just from SHIELD_OFF; from any other state OnFadedOut below still moves on to
    // SCENE_LOADING.
    ShieldOn();
    OnFadedOut();
    return;
  }
  SetActive(true);
  if (platform::ClipState* fadeOut = clip(m_FadeOutAnimName)) {
    // Scales playback by the fade time: a clip one second long lasts fadeTime seconds, so 0.25
    // gives speed 4.
    fadeOut->speed = 1.0f / fadeTime;
    m_ShieldAnimation->Play(m_FadeOutAnimName);
  }
  setState(State::SHIELD_FADE_OUT);
}

void SceneTransition::FadeInScene() {
  const float fadeTime = SceneManager::SceneFadeTime();
  // An end still pending from an earlier zero-time fade-in would otherwise take the overlay down
  // in the middle of this one.
  if (m_ZeroFadeIn.IsActive()) m_ZeroFadeIn.Kill();
  SetActive(true);
  platform::ClipState* fadeIn = clip(m_FadeInAnimName);
  if (fadeTime != 0.0f) {
    if (fadeIn) {
      fadeIn->speed = 1.0f / fadeTime;
      fadeIn->time = 0.0f;
      m_ShieldAnimation->Play(m_FadeInAnimName);
      m_ShieldAnimation->Sample();
    }
    setState(State::SHIELD_FADE_IN);
    return;
  }
  // Zero time: the fade-in's last pose now, its end once the current command is done.
  if (fadeIn) {
    m_ShieldAnimation->Play(m_FadeInAnimName);
    fadeIn->time = fadeIn->length();
    m_ShieldAnimation->Sample();
    m_ShieldAnimation->Stop();
  }
  setState(State::SHIELD_FADE_IN);
  // The stopped clip no longer delivers its end, so this call does. The handle is kept so that a
  // new fade-in or OnDestroy can cancel it.
  m_ZeroFadeIn = platform::Tweens::DelayedCall(0.0f, [this] { OnFadedIn(); })
                     .SetUpdate(true)
                     .SetTarget(gameObject());
}

void SceneTransition::LoadScene(const std::string& sceneName, bool clearAll) {
  m_SceneName = sceneName;
  m_ClearAll = clearAll;
  FadeOutScene();
}

void SceneTransition::OnFadedOut() {
  setState(State::SCENE_LOADING);
  SceneManager::OnFadedOut(m_SceneName, m_ClearAll);
}

void SceneTransition::OnFadedIn() {
  // The overlay is down before SceneManager is told, so code run by that notification finds no
  // active shield and can raise a new one with ShieldOn.
  setState(State::SHIELD_OFF);
  SetActive(false);
  SceneManager::OnFadedIn(m_SceneName);
}

void SceneTransitionEventTrigger::Update() { applyAlpha(); }

bool SceneTransitionEventTrigger::SetClipProperty(std::string_view property, float value) {
  if (property != "alpha") return false;
  alpha = value;
  // Applied here as well as in Update, so a Sample call changes the tint at once.
  applyAlpha();
  return true;
}

void SceneTransitionEventTrigger::OnClipEvent(std::string_view function) {
  if (function == "OnFadedIn") OnFadedIn();
  if (function == "OnFadedOut") OnFadedOut();
}

void SceneTransitionEventTrigger::OnFadedIn() {
  if (target) target->OnFadedIn();
}

void SceneTransitionEventTrigger::OnFadedOut() {
  if (target) target->OnFadedOut();
}

void SceneTransitionEventTrigger::applyAlpha() {
  if (image) image->SetColor(glm::vec4(0.0f, 0.0f, 0.0f, alpha));
}

}  // namespace ZZ
