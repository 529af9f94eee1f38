// Tweens: values that move from where they stand to a target over time, with an easing
// curve. A tween is reached through a `Tween` handle (copies share the same tween);
// setters are fluent and return the handle:
//
//   Tweens::MoveY(box->transform(), 0.685f, 1.0f).SetEase("OutBack").OnComplete([] { ... });
//
// Timing. Tweens advance in the engine's tween module (FrameStep::Tween, step 6 of
// the frame), by the frame's game time, or by its real time after SetUpdate(true). A tween
// made before that step advances in the same frame; one made inside a tween callback
// or later in the frame first advances in the next frame. Start values are read when
// the tween first starts (after its delay), not when it is made.
//
// Ending. A tween completes once its duration and loops have run: it takes its end
// value, then OnComplete runs. Kill() stops it where it stands with no callback;
// Kill(true) jumps to the end value and runs OnComplete. A tween whose target object
// (ObjectRef) is gone is killed silently before it would next touch it.
//
// Loops. SetLoops(n) plays n times; -1 loops for ever. Restart loops begin again from
// the start values read at the very first start; Yoyo loops play back and forth. The
// delay applies only before the first loop.
//
// Sequences place tweens, intervals and callbacks on one timeline and play it as one
// tween (loops, easing of the whole timeline is linear). Tweens put into a sequence
// belong to it and are not advanced on their own.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/tween/ease.h"

namespace platform {

class Transform;
class Material;
class MeshRenderer;
class SpriteRenderer;

enum class LoopType { Restart, Yoyo };

struct TweenCore;

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenCore> core) : _core(std::move(core)) {}

  // Fluent setters; meant to be called right after the tween is made.
  Tween SetEase(Ease ease);
  Tween SetEase(std::string_view name);
  Tween SetEase(std::function<float(float)> curve);  // a custom curve over [0, 1]
  Tween SetDelay(float seconds);
  Tween SetLoops(int loops, LoopType type = LoopType::Restart);
  // true: advance by real time, ignoring the time scale.
  Tween SetUpdate(bool ignoreTimeScale);
  // The end value is start + the given value (transform and float tweens).
  Tween SetRelative(bool relative = true);
  // The tween dies with this object.
  Tween SetTarget(GameObject& target);
  Tween OnComplete(std::function<void()> callback);
  Tween OnUpdate(std::function<void()> callback);  // after each step that changed it
  Tween OnKill(std::function<void()> callback);    // whenever it ends, completed or not

  // Ends it where it stands, or (complete = true) at its end value with OnComplete.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  void Pause();
  void Play();

  // Not yet ended (killed, completed or lost its target). An empty handle is inactive.
  bool IsActive() const;
  bool IsPlaying() const;   // active and not paused
  bool IsComplete() const;  // ended by completing
  // Seconds of one loop (without the delay), or of all loops; -1 loops count as one.
  float Duration(bool includeLoops = false) const;
  float Elapsed() const;    // seconds played, delay excluded, across loops
  int CompletedLoops() const;

  bool IsValid() const { return _core != nullptr; }
  const std::shared_ptr<TweenCore>& core() const { return _core; }
  bool operator==(const Tween& other) const { return _core == other._core; }

 protected:
  std::shared_ptr<TweenCore> _core;
};

// A timeline of tweens, intervals and callbacks played as one tween.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<TweenCore> core) : Tween(std::move(core)) {}

  // Adds at the end of the timeline.
  Sequence& Append(Tween tween);
  // Adds at the start time of the item added last (plays alongside it).
  Sequence& Join(Tween tween);
  // Adds at `atSeconds` from the timeline's start.
  Sequence& Insert(float atSeconds, Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);
};

namespace Tweens {

// Transform tweens; the transform's object is the target.
Tween Move(Transform& t, const glm::vec3& to, float duration);  // world position
Tween MoveX(Transform& t, float to, float duration);
Tween MoveY(Transform& t, float to, float duration);
Tween MoveZ(Transform& t, float to, float duration);
Tween LocalMove(Transform& t, const glm::vec3& to, float duration);
Tween LocalMoveX(Transform& t, float to, float duration);
Tween LocalMoveY(Transform& t, float to, float duration);
Tween LocalMoveZ(Transform& t, float to, float duration);
Tween Scale(Transform& t, const glm::vec3& to, float duration);  // local scale
Tween Scale(Transform& t, float uniform, float duration);
// Shortest turn to the given rotation (degrees, the transform's euler order).
Tween Rotate(Transform& t, const glm::vec3& eulerDegrees, float duration);  // world
Tween LocalRotate(Transform& t, const glm::vec3& eulerDegrees, float duration);
Tween LocalRotate(Transform& t, const glm::quat& to, float duration);
// Turns by the given euler angles, whole turns included (spinners).
Tween LocalRotateBy(Transform& t, const glm::vec3& eulerDegrees, float duration);

// Material tweens. The renderer's object is the target; the material is kept alive.
Tween Fade(MeshRenderer& r, float alpha, float duration);   // colour alpha
Tween Fade(SpriteRenderer& r, float alpha, float duration); // sprite colour alpha
Tween Fade(MeshRenderer& r, const std::string& floatProperty, float to, float duration);  // "_Alpha"
Tween Color(MeshRenderer& r, const glm::vec4& to, float duration);
Tween Fade(std::shared_ptr<Material> m, float alpha, float duration);  // no target
Tween Fade(std::shared_ptr<Material> m, const std::string& floatProperty, float to, float duration);

// Anything with an opacity (canvas groups, images, texts).
class Fadeable {
 public:
  virtual ~Fadeable() = default;
  virtual float GetAlpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
};
Tween Fade(GameObject& target, Fadeable& fadeable, float alpha, float duration);
template <typename C>
  requires std::is_base_of_v<Component, C> && std::is_base_of_v<Fadeable, C>
Tween Fade(C& component, float alpha, float duration) {
  return Fade(component.gameObject(), static_cast<Fadeable&>(component), alpha, duration);
}

// Anything with a two-dimensional size (UI rectangles).
class Sizable {
 public:
  virtual ~Sizable() = default;
  virtual glm::vec2 GetSize() const = 0;
  virtual void SetSize(const glm::vec2& size) = 0;
};
Tween Size(GameObject& target, Sizable& sizable, const glm::vec2& to, float duration);
template <typename C>
  requires std::is_base_of_v<Component, C> && std::is_base_of_v<Sizable, C>
Tween Size(C& component, const glm::vec2& to, float duration) {
  return Size(component.gameObject(), static_cast<Sizable&>(component), to, duration);
}

// Generic tweens: the start value is read from `get` when the tween starts.
Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
Tween To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, const glm::vec2& to, float duration);
Tween To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, const glm::vec3& to, float duration);
Tween To(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, const glm::vec4& to, float duration);
// A float from `from` to `to`, handed to `set` every step.
Tween Float(float from, float to, float duration, std::function<void(float)> set);

// Calls `callback` after `seconds` (game time unless SetUpdate(true)).
Tween DelayedCall(float seconds, std::function<void()> callback);

Sequence NewSequence();

// Kills every tween whose target is `target`; returns how many.
int Kill(GameObject& target, bool complete = false);
int KillAll(bool complete = false);
// Active tweens of the current engine (sequences count once, their parts not).
int ActiveCount();

// A timed sequence that ends once `tween` is no longer active: co_yield WaitFor(t);
Routine WaitFor(Tween tween);

}  // namespace Tweens
}  // namespace platform
