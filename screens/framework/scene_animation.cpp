/*
 * Gives screens several ways to appear and leave: at once, by sliding, by stepping a clip or by
 * unfolding a background. The slide and the clip advance in Update by real time, while the
 * unfolding classes hand their work to tweens. A finished show or hide is reported through OnShown
 * or OnHidden, which pass target to the scene manager, so target has to be set by then. Durations
 * are read from the scene manager in Awake, so a later change there does not reach an animation
 * that is already awake.
 */
#include "screens/framework/scene_animation.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/clip_player.h"
#include "platform/ui/rect_transform.h"
#include "screens/framework/scene_manager.h"

namespace ZZ {

namespace {

// SceneManager::SceneAnimationTime when above 0, else `fallback`.
float AnimationTimeOr(float fallback) {
  const float t = SceneManager::SceneAnimationTime();
  return t > 0.0f ? t : fallback;
}

glm::vec2 RectSize(platform::RectTransform& rect) {
  // Resolved first so that the size is current. The size delta is used only when neither side is
  // above 0; a 0 by 50 rectangle is returned as it is.
  rect.Resolve();
  const glm::vec2 size = rect.rect().size();
  return size.x > 0.0f || size.y > 0.0f ? size : rect.sizeDelta();
}

}  // namespace

void SceneAnimation::HideBeforeShowing() {}
// With no movement of its own, the base reports the end at once, whatever the flag says.
void SceneAnimation::Show(bool) { OnShown(); }
void SceneAnimation::Hide(bool) { OnHidden(); }
void SceneAnimation::OnShown() { SceneManager::OnShown(target); }
void SceneAnimation::OnHidden() { SceneManager::OnHidden(target); }
void SceneAnimation::OnFinished(bool shown) {
  if (shown) {
    OnShown();
  } else {
    OnHidden();
  }
}

// --- slide ---------------------------------------------------------------------------

void SceneCanvasAnimation::Awake() { m_AnimationTime = AnimationTimeOr(kDefaultTime); }

platform::RectTransform* SceneCanvasAnimation::rect() {
  if (!m_Rect) m_Rect = gameObject().GetComponent<platform::RectTransform>();
  return m_Rect.get();
}

glm::vec2 SceneCanvasAnimation::canvasSize() {
  if (!m_CanvasRect) {
    // The search starts at the parent and stops at the nearest canvas; one on this object itself
    // is not considered. If none is found, the screen's size is used.
    for (platform::GameObject* o = gameObject().parent(); o; o = o->parent()) {
      if (o->GetComponent<platform::Canvas>()) {
        m_CanvasRect = o->GetComponent<platform::RectTransform>();
        break;
      }
    }
  }
  if (platform::RectTransform* canvas = m_CanvasRect.get()) return RectSize(*canvas);
  return glm::vec2(static_cast<float>(platform::Screen::width()), static_cast<float>(platform::Screen::height()));
}

glm::vec2 SceneCanvasAnimation::offScreen() {
  const glm::vec2 size = canvasSize();
  // For a 1080 by 1920 canvas this gives (0, -1920) from the bottom, (0, 1920) from the top and
  // (1080, 0) from the right.
  switch (m_AnimationDirection) {
    case AnimationDirection::FROM_BOTTOM:
      return {0.0f, -size.y};
    case AnimationDirection::FROM_TOP:
      return {0.0f, size.y};
    case AnimationDirection::FROM_RIGHT:
      break;
  }
  return {size.x, 0.0f};
}

void SceneCanvasAnimation::HideBeforeShowing() {
  // Parked far to the right whatever the direction; the first Update of the slide moves it to the
  // real start.
  if (platform::RectTransform* r = rect()) r->SetAnchoredPosition(glm::vec2(10000.0f, 0.0f));
}

void SceneCanvasAnimation::Show(bool hasAnimation) { begin(State::SHOW, offScreen(), glm::vec2(0.0f), hasAnimation); }

void SceneCanvasAnimation::Hide(bool hasAnimation) { begin(State::HIDE, glm::vec2(0.0f), offScreen(), hasAnimation); }

void SceneCanvasAnimation::begin(State state, const glm::vec2& start, const glm::vec2& end, bool hasAnimation) {
  m_Start = start;
  m_End = end;
  if (!hasAnimation) {
    if (platform::RectTransform* r = rect()) r->SetAnchoredPosition(end);
    OnFinished(state == State::SHOW);
    return;
  }
  m_State = state;
  m_StartTime = platform::Time::realtimeSinceStartup();
}

void SceneCanvasAnimation::Update() {
  if (m_State == State::IDLE) return;
  const float elapsed = static_cast<float>(platform::Time::realtimeSinceStartup() - m_StartTime);
  // With a time of 0.5 and 0.2 elapsed, t is 0.4, so a slide from -1000 to 0 stands at -600.
  // Clamping makes the last step land exactly on the end.
  const float t = m_AnimationTime > 0.0f ? std::clamp(elapsed / m_AnimationTime, 0.0f, 1.0f) : 1.0f;
  if (platform::RectTransform* r = rect()) r->SetAnchoredPosition(m_Start + (m_End - m_Start) * t);
  if (elapsed < m_AnimationTime) return;
  const State finished = m_State;
  // Idle before the report, so that a slide started from within the notification is not cancelled
  // on return.
  m_State = State::IDLE;
  OnFinished(finished == State::SHOW);
}

// --- clips ---------------------------------------------------------------------------

platform::ClipPlayer* SceneLegacyAnimation::Animation() {
  if (!m_Animation) m_Animation = gameObject().GetComponent<platform::ClipPlayer>();
  return m_Animation.get();
}

void SceneLegacyAnimation::Awake() {
  m_TimeAtLastFrame = static_cast<float>(platform::Time::realtimeSinceStartup());
  const float time = SceneManager::SceneAnimationTime();
  platform::ClipPlayer* player = Animation();
  if (!player || time <= 0.0f) return;
  for (const std::string& name : player->ClipNames()) {
    platform::ClipState* state = player->GetState(name);
    // Makes clips of different lengths take the same time: a 2 second clip with a time of 0.5 gets
    // speed 4. Without a time above 0 the clips keep their own speeds.
    state->speed = state->length() / time;
  }
}

void SceneLegacyAnimation::HideBeforeShowing() {
  platform::ClipPlayer* player = Animation();
  platform::ClipState* state = player ? player->GetState(m_ShowAnimName) : nullptr;
  if (!state) return;
  // Played only so that Sample can apply the clip's first frame; Stop follows before the player
  // can advance it.
  player->Play(m_ShowAnimName);
  state->time = 0.0f;
  player->Sample();
  player->Stop();
}

void SceneLegacyAnimation::Finish(const std::string& clipName) {
  platform::ClipPlayer* player = Animation();
  if (platform::ClipState* state = player ? player->GetState(clipName) : nullptr) {
    player->Play(clipName);
    state->time = state->length();
    player->Sample();
  }
  // Reported even when the player or clip is missing, so the scene manager still learns that the
  // screen is done.
  OnFinished(clipName == m_ShowAnimName);
}

void SceneLegacyAnimation::Show(bool hasAnimation) {
  if (hasAnimation) {
    PlayAnimation(m_ShowAnimName);
  } else {
    Finish(m_ShowAnimName);
  }
}

void SceneLegacyAnimation::Hide(bool hasAnimation) {
  if (hasAnimation) {
    PlayAnimation(m_HideAnimName);
  } else {
    Finish(m_HideAnimName);
  }
}

// The clip is stepped here by real time, not by the player: its state stays disabled
// for the player and is posed by hand each frame.
void SceneLegacyAnimation::PlayAnimation(const std::string& clipName) {
  platform::ClipPlayer* player = Animation();
  m_CurrClipName = clipName;
  m_AccumTime = 0.0f;
  m_CurrState = player ? player->GetState(clipName) : nullptr;
  if (m_CurrState) {
    m_CurrState->weight = 1.0f;
    m_CurrState->wrapMode = platform::WrapMode::Once;
    m_CurrState->SetNormalizedTime(0.0f);
  }
  // Set without a clip too: AnimationUpdate then still runs through to the report.
  m_IsPlaying = true;
  m_IsEndAnim = false;
}

void SceneLegacyAnimation::Update() { AnimationUpdate(); }

void SceneLegacyAnimation::AnimationUpdate() {
  // The clock is read on idle frames as well, so the first step of a clip covers one frame and not
  // the whole time since the last clip.
  m_TimeAtCurrentFrame = static_cast<float>(platform::Time::realtimeSinceStartup());
  m_DeltaTime = m_TimeAtCurrentFrame - m_TimeAtLastFrame;
  m_TimeAtLastFrame = m_TimeAtCurrentFrame;
  if (!m_IsPlaying) return;
  if (m_IsEndAnim) {
    // The frame after the last pose.
    if (m_CurrState) m_CurrState->enabled = false;
    m_IsPlaying = false;
    if (m_CurrClipName == m_ShowAnimName) {
      OnShown();
    } else if (m_CurrClipName == m_HideAnimName) {
      OnHidden();
    }
    return;
  }
  if (!m_CurrState) {
    // Nothing to pose, so the end is marked now and reported on the next frame, as with a real
    // clip.
    m_IsEndAnim = true;
    return;
  }
  const float length = m_CurrState->length();
  // Counted in clip time: a 0.1 second frame at speed 4 adds 0.4. Past the end it is cut to the
  // length, so the last pose is exact.
  m_AccumTime += m_DeltaTime * m_CurrState->speed;
  if (m_AccumTime >= length) {
    m_AccumTime = length;
    m_IsEndAnim = true;
  }
  m_CurrState->SetNormalizedTime(length > 0.0f ? m_AccumTime / length : 1.0f);
  m_CurrState->enabled = true;
  Animation()->Sample();
  m_CurrState->enabled = false;
}

// --- unfold --------------------------------------------------------------------------

void UnfoldAnimationBase::readParts() {
  _animationTime = AnimationTimeOr(kDefaultTime);
  // The open size must be read before the callers' Awake folds the rectangle, since every later
  // target is worked out from it.
  if (_bg) {
    const glm::vec2 size = RectSize(*_bg);
    _width = size.x;
    _height = size.y;
  }
}

void UnfoldAnimationBase::set(const glm::vec2& size, float opacity) {
  if (_bg) _bg->SetSizeDelta(size);
  if (_canvasGroup) _canvasGroup->SetAlpha(opacity);
}

void UnfoldAnimationBase::tweenTo(const glm::vec2& size, float opacity, bool ignoreTimeScale, bool showing) {
  if (_canvasGroup) platform::Tweens::Fade(*_canvasGroup, opacity, _animationTime).SetUpdate(ignoreTimeScale);
  auto done = [this, showing] { OnFinished(showing); };
  // The size tween alone reports the end; without a background there is none, so it is reported
  // here.
  if (!_bg) {
    done();
    return;
  }
  platform::Tweens::Size(*_bg, size, _animationTime).SetUpdate(ignoreTimeScale).OnComplete(done);
}

// Here (0, 0) is the open size delta and (0, -_height) the folded one, -600 for a height of 600.
// That suits a rectangle stretched to its parent, where the delta is added to the parent's size.
void VexaSceneAnimation::Awake() {
  readParts();
  set({0.0f, -_height}, 0.0f);
}

void VexaSceneAnimation::HideBeforeShowing() { set({0.0f, -_height}, 0.0f); }

void VexaSceneAnimation::Show(bool hasAnimation) {
  if (hasAnimation) {
    // Runs on scaled game time, so a time scale of 0 holds this animation, unlike
    // VexaSceneAnimation2.
    tweenTo({0.0f, 0.0f}, 1.0f, false, true);
    return;
  }
  set({0.0f, 0.0f}, 1.0f);
  OnShown();
}

void VexaSceneAnimation::Hide(bool hasAnimation) {
  if (hasAnimation) {
    tweenTo({0.0f, -_height}, 0.0f, false, false);
    return;
  }
  set({0.0f, -_height}, 0.0f);
  OnHidden();
}

// Uses the measured size itself as the open state and folds only the height, keeping the width.
// That suits a rectangle with fixed anchors, where the size delta is the size.
void VexaSceneAnimation2::Awake() {
  readParts();
  set({_width, 0.0f}, 0.0f);
}

// No pose is needed: Awake and a finished Hide both leave the background folded and transparent.
void VexaSceneAnimation2::HideBeforeShowing() {}

void VexaSceneAnimation2::Show(bool hasAnimation) {
  if (hasAnimation) {
    tweenTo({_width, _height}, 1.0f, true, true);
    return;
  }
  set({_width, _height}, 1.0f);
  OnShown();
}

void VexaSceneAnimation2::Hide(bool hasAnimation) {
  if (hasAnimation) {
    tweenTo({_width, 0.0f}, 0.0f, true, false);
    return;
  }
  set({_width, 0.0f}, 0.0f);
  OnHidden();
}

}  // namespace ZZ
