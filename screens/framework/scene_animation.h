// A screen's show and hide. One optional component per screen (the controller's
// Animation); each Show ends with exactly one OnShown() and each Hide with exactly one
// OnHidden(), which report to the scene manager. The base class finishes at once.
//
//   SceneCanvasAnimation   slides the screen in from a side and out again (real time)
//   SceneLegacyAnimation   plays the named clips "Show" and "Hide" (real time)
//   VexaSceneAnimation     unfolds a stretched panel downwards and fades the screen in
//                          (follows the game's time scale)
//   VexaSceneAnimation2    unfolds a fixed-size panel from zero height (real time)
//   Utils::PopupAnimation  (popup_animation.h) scales a dialog in over a dimmed background
//
// Durations are SceneManager::SceneAnimationTime, read when the component wakes; when it
// is not above 0 the slide takes 0.283 s, the unfold and popup animations 0.287 s and
// the clip animation keeps the clips' own speeds.
#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/tween/tween.h"

namespace platform {
class CanvasGroup;
class ClipPlayer;
struct ClipState;
class RectTransform;
}  // namespace platform

namespace ZZ {

class Controller;

class SceneAnimation : public platform::Component {
 public:
  Controller* target = nullptr;  // the screen's controller

  // The pose held during the four frames before an animated show.
  virtual void HideBeforeShowing();
  virtual void Show(bool hasAnimation);
  virtual void Hide(bool hasAnimation);

  // Report the end of a show / hide to the scene manager.
  void OnShown();
  void OnHidden();
  // OnShown() when `shown`, else OnHidden().
  void OnFinished(bool shown);
};

class SceneCanvasAnimation : public SceneAnimation {
 public:
  enum class AnimationDirection : std::int32_t { FROM_BOTTOM = 0, FROM_TOP = 1, FROM_RIGHT = 2 };
  enum class State : std::int32_t { IDLE = 0, SHOW = 1, HIDE = 2 };
  static constexpr float kDefaultTime = 0.283f;  // seconds

  AnimationDirection m_AnimationDirection = AnimationDirection::FROM_RIGHT;

  void Awake() override;
  void Update() override;
  void HideBeforeShowing() override;
  void Show(bool hasAnimation) override;
  void Hide(bool hasAnimation) override;

  float animationTime() const { return m_AnimationTime; }
  State state() const { return m_State; }

 private:
  platform::RectTransform* rect();
  glm::vec2 canvasSize();  // the nearest canvas ancestor's size, or the screen's
  glm::vec2 offScreen();   // where the slide starts (show) or ends (hide)
  void begin(State state, const glm::vec2& start, const glm::vec2& end, bool hasAnimation);

  float m_AnimationTime = kDefaultTime;
  glm::vec2 m_Start{0.0f};
  glm::vec2 m_End{0.0f};
  platform::ObjectRef<platform::RectTransform> m_Rect;
  platform::ObjectRef<platform::RectTransform> m_CanvasRect;
  State m_State = State::IDLE;
  double m_StartTime = 0;  // real time
};

class SceneLegacyAnimation : public SceneAnimation {
 public:
  std::string m_ShowAnimName = "Show";
  std::string m_HideAnimName = "Hide";

  void Awake() override;
  void Update() override;
  void HideBeforeShowing() override;
  void Show(bool hasAnimation) override;
  void Hide(bool hasAnimation) override;

  // The clip player on this object.
  platform::ClipPlayer* Animation();
  bool isPlaying() const { return m_IsPlaying; }

 protected:
  void PlayAnimation(const std::string& clipName);
  // The clip's last pose, then the end reported at once.
  void Finish(const std::string& clipName);
  void AnimationUpdate();

  float m_TimeAtLastFrame = 0;
  float m_TimeAtCurrentFrame = 0;
  float m_DeltaTime = 0;
  float m_AccumTime = 0;
  platform::ClipState* m_CurrState = nullptr;
  bool m_IsPlaying = false;
  bool m_IsEndAnim = false;
  std::string m_CurrClipName;

 private:
  platform::ObjectRef<platform::ClipPlayer> m_Animation;
};

// The unfold animations share their parts: the panel, the screen's opacity and the time.
class UnfoldAnimationBase : public SceneAnimation {
 public:
  static constexpr float kDefaultTime = 0.287f;  // seconds

  platform::RectTransform* _bg = nullptr;          // the panel
  platform::CanvasGroup* _canvasGroup = nullptr;   // the screen's opacity

  float animationTime() const { return _animationTime; }

 protected:
  // Reads the time and the panel's width and height.
  void readParts();
  void set(const glm::vec2& size, float opacity);
  void tweenTo(const glm::vec2& size, float opacity, bool ignoreTimeScale, bool showing);

  float _animationTime = kDefaultTime;
  float _width = 0;
  float _height = 0;
};

class VexaSceneAnimation : public UnfoldAnimationBase {
 public:
  void Awake() override;
  void HideBeforeShowing() override;
  void Show(bool hasAnimation) override;
  void Hide(bool hasAnimation) override;
};

class VexaSceneAnimation2 : public UnfoldAnimationBase {
 public:
  void Awake() override;
  void HideBeforeShowing() override;
  void Show(bool hasAnimation) override;
  void Hide(bool hasAnimation) override;
};

}  // namespace ZZ
