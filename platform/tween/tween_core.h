// The tween layer's own pieces, shared by its source files: the state every tween
// carries, the value tween, and how a new tween joins the current engine's tweens.
// Not for use outside platform/tween/.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "platform/tween/tween.h"

namespace platform {

struct TweenCore {
  virtual ~TweenCore() = default;

  // Settings.
  Ease ease = kDefaultEase;
  std::function<float(float)> curve;  // overrides `ease` when set
  float delay = 0;
  int loops = 1;                      // -1: for ever
  LoopType loopType = LoopType::Restart;
  bool realTime = false;
  bool relative = false;
  bool hasTarget = false;
  ObjectRef<GameObject> target;
  std::function<void()> onComplete, onUpdate, onKill;

  // State.
  bool started = false;   // start values read
  bool killed = false;
  bool completed = false;
  bool paused = false;
  bool inSequence = false;
  float delayPlayed = 0;
  float played = 0;       // seconds since the start, across loops
  int completedLoops = 0;

  virtual float LoopDuration() const = 0;
  // Reads the start values; once per tween.
  virtual void Startup() {}
  // Shows loop `loopIndex` at `seconds` into it.
  virtual void RenderLoop(float seconds, int loopIndex) = 0;

  bool Ended() const { return killed || completed; }
  bool TargetLost() const { return hasTarget && !target.IsAlive(); }
  int EffectiveLoops() const { return loops < 0 ? 1 : std::max(1, loops); }
  float TotalDuration() const { return LoopDuration() * static_cast<float>(EffectiveLoops()); }

  float Ease01(float t) const { return curve ? curve(t) : Evaluate(ease, t); }
  // Loop progress 0..1, turned round on the way back of a yoyo loop.
  float LoopFraction(float seconds, int loopIndex) const {
    const float d = LoopDuration();
    float f = d > 0 ? std::clamp(seconds / d, 0.0f, 1.0f) : 1.0f;
    if (loopType == LoopType::Yoyo && (loopIndex % 2) == 1) f = 1 - f;
    return f;
  }

  void EnsureStarted() {
    if (!started) {
      started = true;
      Startup();
    }
  }

  // Shows the tween `total` seconds after its start (delay excluded), loops included.
  // Bounded: `total` ends within the last loop (endless tweens count one loop).
  void RenderTotal(float total, bool bounded) {
    const float d = LoopDuration();
    const int n = EffectiveLoops();
    int index = d > 0 ? static_cast<int>(std::floor(total / d)) : n - 1;
    if (bounded || loops >= 0) index = std::min(index, n - 1);
    RenderLoop(total - static_cast<float>(index) * d, index);
  }

  // Shows the first start values again (a parent sequence restarts).
  virtual void ResetToStart() { RenderLoop(0, 0); }

  // One frame of `dt` seconds for a tween the manager plays on its own.
  void Advance(float dt) {
    if (Ended() || paused) return;
    if (TargetLost()) {
      killed = true;
      return;
    }
    if (delayPlayed < delay) {
      delayPlayed += dt;
      if (delayPlayed < delay) return;
      dt = delayPlayed - delay;
    }
    EnsureStarted();
    played += dt;
    const float d = LoopDuration();
    if (loops >= 0 && played >= TotalDuration()) {
      completedLoops = EffectiveLoops();
      RenderLoop(d, EffectiveLoops() - 1);
      Finish(true);
      return;
    }
    if (d > 0) {
      completedLoops = static_cast<int>(std::floor(played / d));
      RenderTotal(played, false);
    } else {
      RenderLoop(0, 0);  // endless and instant: shows its end every frame
    }
    if (onUpdate && !Ended()) onUpdate();
  }

  void Finish(bool complete) {
    if (Ended()) return;
    if (complete) {
      completed = true;
      if (onUpdate) onUpdate();
      if (onComplete) onComplete();
    } else {
      killed = true;
    }
    if (onKill) onKill();
  }

  void KillNow(bool complete) {
    if (Ended()) return;
    if (complete && !TargetLost()) {
      EnsureStarted();
      const int last = loops < 0 ? completedLoops : EffectiveLoops() - 1;
      RenderLoop(LoopDuration(), last);
      completedLoops = last + 1;
    }
    Finish(complete);
  }
};

namespace tween_detail {

// A tween between two values: `startup` reads the start, `apply` shows eased progress.
struct ValueCore : TweenCore {
  float duration = 0;
  std::function<void()> startup;
  std::function<void(float)> apply;

  float LoopDuration() const override { return duration; }
  void Startup() override {
    if (startup) startup();
  }
  void RenderLoop(float seconds, int loopIndex) override {
    if (apply) apply(Ease01(LoopFraction(seconds, loopIndex)));
  }
};

// Hands a new tween to the current engine's tweens; it advances from the next tween step.
void Track(std::shared_ptr<TweenCore> core);

template <typename Core>
std::shared_ptr<Core> Make() {
  auto core = std::make_shared<Core>();
  Track(core);
  return core;
}

// A value tween whose start comes from `get` and whose end may be relative.
template <typename V, typename Mix>
Tween MakeValue(GameObject* target, std::function<V()> get, std::function<void(V)> set, V to, float duration,
                Mix mix) {
  auto core = Make<ValueCore>();
  core->duration = std::max(0.0f, duration);
  if (target) {
    core->hasTarget = true;
    core->target = target;
  }
  auto range = std::make_shared<std::pair<V, V>>();
  TweenCore* self = core.get();
  core->startup = [range, get = std::move(get), to, self] {
    range->first = get();
    range->second = self->relative ? range->first + to : to;
  };
  core->apply = [range, set = std::move(set), mix](float e) { set(mix(range->first, range->second, e)); };
  return Tween(core);
}

constexpr auto kLerp = [](const auto& a, const auto& b, float e) { return a + (b - a) * e; };

}  // namespace tween_detail
}  // namespace platform
