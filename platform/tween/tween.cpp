#include "platform/tween/tween.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/core/transform.h"

namespace platform {

// ---------------------------------------------------------------------------------
// Easing

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

struct EaseEntry {
  Ease ease;
  std::string_view name;
};
// One table for the names, so parsing and printing cannot drift apart.
constexpr std::array<EaseEntry, 25> kEaseNames{{
    {Ease::Linear, "Linear"},         {Ease::InSine, "InSine"},         {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},   {Ease::InQuad, "InQuad"},         {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},   {Ease::InCubic, "InCubic"},       {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::InQuart, "InQuart"},       {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"}, {Ease::InExpo, "InExpo"},         {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},   {Ease::InBack, "InBack"},         {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},   {Ease::InElastic, "InElastic"},   {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"}, {Ease::InBounce, "InBounce"}, {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

}  // namespace

Ease EaseFromName(std::string_view name) {
  for (const auto& e : kEaseNames) {
    if (e.name == name) return e.ease;
  }
  Log::Warning("Unknown ease \"" + std::string(name) + "\", using " + std::string(EaseName(kDefaultEase)));
  return kDefaultEase;
}

std::string_view EaseName(Ease ease) {
  for (const auto& e : kEaseNames) {
    if (e.ease == ease) return e.name;
  }
  return "Linear";
}

float Evaluate(Ease ease, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      constexpr float c = kBack * 1.525f;
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c + 1) * 2 * t - c)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
    }
    case Ease::InElastic:
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
    case Ease::OutElastic: return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    case Ease::InOutElastic: {
      constexpr float c = 2 * kPi / 4.5f;
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c)) / 2 + 1;
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  return t;
}

// ---------------------------------------------------------------------------------
// Cores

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

namespace {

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

struct SequenceCore : TweenCore {
  struct Item {
    float at = 0;
    std::shared_ptr<TweenCore> tween;  // or a callback
    std::function<void()> callback;
    bool reached = false;  // this loop: started (tween) or called (callback)
    bool finished = false; // this loop: a tween's end was shown
    float Span() const { return tween ? tween->delay + tween->TotalDuration() : 0.0f; }
  };
  std::vector<Item> items;
  float length = 0;      // end of the timeline
  float lastStart = 0;   // where the item added last starts (for Join)
  int renderedLoop = 0;
  bool inCallback = false;

  float LoopDuration() const override { return length; }

  void Add(float at, std::shared_ptr<TweenCore> tween, std::function<void()> callback) {
    Item item;
    item.at = std::max(0.0f, at);
    item.tween = std::move(tween);
    item.callback = std::move(callback);
    if (item.tween) item.tween->inSequence = true;
    lastStart = item.at;
    length = std::max(length, item.at + item.Span());
    items.push_back(std::move(item));
  }

  // Plays the timeline forward to `t`, with callbacks.
  void RenderForward(float t) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (killed) return;  // a callback ended the whole sequence
      Item& item = items[i];
      if (t < item.at) continue;
      if (item.callback) {
        if (!item.reached) {
          item.reached = true;
          item.callback();
        }
        continue;
      }
      TweenCore& tw = *item.tween;
      if (item.finished || tw.killed) continue;
      if (tw.TargetLost()) {
        tw.killed = true;
        continue;
      }
      const float local = t - item.at - tw.delay;
      if (local < 0) continue;
      item.reached = true;
      tw.EnsureStarted();
      const float total = tw.TotalDuration();
      tw.RenderTotal(std::min(local, total), true);
      if (tw.onUpdate) tw.onUpdate();
      if (local >= total) {
        item.finished = true;
        if (tw.onComplete) tw.onComplete();
      }
    }
  }

  // The way back of a yoyo loop: positions only, no callbacks.
  void RenderMirrored(float t) {
    for (Item& item : items) {
      if (!item.tween || !item.tween->started || item.tween->killed || item.tween->TargetLost()) continue;
      const float local = std::clamp(t - item.at - item.tween->delay, 0.0f, item.tween->TotalDuration());
      item.tween->RenderTotal(local, true);
    }
  }

  // Back to the first start values: the parts that ran are shown at their start, last
  // first, so the earliest part's start value wins where parts share a property.
  void Rewind() {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      if (it->tween && it->tween->started && !it->tween->killed && !it->tween->TargetLost()) {
        it->tween->ResetToStart();
      }
      it->reached = false;
      it->finished = false;
    }
  }

  void ResetToStart() override {
    Rewind();
    renderedLoop = 0;
  }

  void RenderLoop(float seconds, int loopIndex) override {
    const bool yoyo = loopType == LoopType::Yoyo;
    while (renderedLoop < loopIndex) {
      // Close the loop being left, then open the next.
      if (yoyo && renderedLoop % 2 == 1) {
        RenderMirrored(0);
      } else {
        RenderForward(length);
      }
      if (killed) return;
      ++renderedLoop;
      if (!yoyo || renderedLoop % 2 == 0) Rewind();
    }
    if (yoyo && loopIndex % 2 == 1) {
      RenderMirrored(length - seconds);
    } else {
      RenderForward(seconds);
    }
  }
};

// ---------------------------------------------------------------------------------
// The manager: one per engine, advancing tweens in the tween step.

struct TweenManager {
  std::vector<std::shared_ptr<TweenCore>> active;
  std::vector<std::shared_ptr<TweenCore>> added;  // made during the tween step
  bool updating = false;
  bool registered = false;

  void Update() {
    updating = true;
    const float dt = Time::deltaTime();
    const float realDt = Time::unscaledDeltaTime();
    for (std::size_t i = 0; i < active.size(); ++i) {
      auto core = active[i];  // a callback may add tweens; keep this one alive meanwhile
      if (core->inSequence) continue;
      core->Advance(core->realTime ? realDt : dt);
    }
    active.erase(std::remove_if(active.begin(), active.end(),
                                [](const auto& c) { return c->Ended() || c->inSequence; }),
                 active.end());
    updating = false;
    for (auto& c : added) active.push_back(std::move(c));
    added.clear();
  }

  void Add(std::shared_ptr<TweenCore> core) { (updating ? added : active).push_back(std::move(core)); }

  template <typename F>
  void ForEachLive(F&& f) {
    // A copy: killing runs callbacks that may make or kill tweens.
    std::vector<std::shared_ptr<TweenCore>> all = active;
    all.insert(all.end(), added.begin(), added.end());
    for (auto& c : all) {
      if (!c->Ended() && !c->inSequence) f(*c);
    }
  }
};

TweenManager& Manager() {
  Engine& engine = Engine::Current();
  TweenManager& m = engine.Service<TweenManager>();
  if (!m.registered) {
    m.registered = true;
    engine.AddSystem(FrameStep::Tween, [&m] { m.Update(); });
  }
  return m;
}

template <typename Core>
std::shared_ptr<Core> Make() {
  auto core = std::make_shared<Core>();
  Manager().Add(core);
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

Tween TransformVec(Transform& t, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
                   const glm::vec3& to, float duration) {
  return MakeValue<glm::vec3>(&t.gameObject(), std::move(get), std::move(set), to, duration, kLerp);
}

// One axis of a vector property.
Tween TransformAxis(Transform& t, bool world, int axis, float to, float duration) {
  Transform* tr = &t;
  auto get = [tr, world, axis] { return (world ? tr->position() : tr->localPosition())[axis]; };
  auto set = [tr, world, axis](float v) {
    glm::vec3 p = world ? tr->position() : tr->localPosition();
    p[axis] = v;
    world ? tr->SetPosition(p) : tr->SetLocalPosition(p);
  };
  return MakeValue<float>(&t.gameObject(), get, set, to, duration, kLerp);
}

Tween QuatTween(Transform& t, bool world, const glm::quat& to, float duration) {
  Transform* tr = &t;
  auto core = Make<ValueCore>();
  core->duration = std::max(0.0f, duration);
  core->hasTarget = true;
  core->target = &t.gameObject();
  auto range = std::make_shared<std::pair<glm::quat, glm::quat>>();
  TweenCore* self = core.get();
  core->startup = [range, tr, world, to, self] {
    range->first = world ? tr->rotation() : tr->localRotation();
    range->second = self->relative ? range->first * to : to;
  };
  core->apply = [range, tr, world](float e) {
    const glm::quat q = glm::normalize(glm::slerp(range->first, range->second, e));
    world ? tr->SetRotation(q) : tr->SetLocalRotation(q);
  };
  return Tween(core);
}

Tween MaterialFloat(GameObject* target, std::function<std::shared_ptr<Material>()> material,
                    const std::string& property, float to, float duration) {
  auto held = std::make_shared<std::shared_ptr<Material>>();
  auto get = [held, material = std::move(material), property] {
    *held = material();
    return (*held)->GetFloat(property, 1.0f);
  };
  auto set = [held, property](float v) { (*held)->SetFloat(property, v); };
  return MakeValue<float>(target, get, set, to, duration, kLerp);
}

Tween MaterialAlpha(GameObject* target, std::function<std::shared_ptr<Material>()> material, float to,
                    float duration) {
  auto held = std::make_shared<std::shared_ptr<Material>>();
  auto get = [held, material = std::move(material)] {
    *held = material();
    return (*held)->alpha();
  };
  auto set = [held](float v) { (*held)->SetAlpha(v); };
  return MakeValue<float>(target, get, set, to, duration, kLerp);
}

}  // namespace

// ---------------------------------------------------------------------------------
// Handles

Tween Tween::SetEase(Ease ease) {
  if (_core) {
    _core->ease = ease;
    _core->curve = nullptr;
  }
  return *this;
}
Tween Tween::SetEase(std::string_view name) { return SetEase(EaseFromName(name)); }
Tween Tween::SetEase(std::function<float(float)> curve) {
  if (_core) _core->curve = std::move(curve);
  return *this;
}
Tween Tween::SetDelay(float seconds) {
  if (_core) _core->delay = std::max(0.0f, seconds);
  return *this;
}
Tween Tween::SetLoops(int loops, LoopType type) {
  if (_core) {
    _core->loops = loops < 0 ? -1 : loops;
    _core->loopType = type;
  }
  return *this;
}
Tween Tween::SetUpdate(bool ignoreTimeScale) {
  if (_core) _core->realTime = ignoreTimeScale;
  return *this;
}
Tween Tween::SetRelative(bool relative) {
  if (_core) _core->relative = relative;
  return *this;
}
Tween Tween::SetTarget(GameObject& target) {
  if (_core) {
    _core->hasTarget = true;
    _core->target = &target;
  }
  return *this;
}
Tween Tween::OnComplete(std::function<void()> callback) {
  if (_core) _core->onComplete = std::move(callback);
  return *this;
}
Tween Tween::OnUpdate(std::function<void()> callback) {
  if (_core) _core->onUpdate = std::move(callback);
  return *this;
}
Tween Tween::OnKill(std::function<void()> callback) {
  if (_core) _core->onKill = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) {
  if (_core) _core->KillNow(complete);
}
void Tween::Pause() {
  if (_core) _core->paused = true;
}
void Tween::Play() {
  if (_core) _core->paused = false;
}
bool Tween::IsActive() const { return _core && !_core->Ended() && !_core->TargetLost(); }
bool Tween::IsPlaying() const { return IsActive() && !_core->paused; }
bool Tween::IsComplete() const { return _core && _core->completed; }
float Tween::Duration(bool includeLoops) const {
  if (!_core) return 0;
  return includeLoops ? _core->TotalDuration() : _core->LoopDuration();
}
float Tween::Elapsed() const { return _core ? _core->played : 0.0f; }
int Tween::CompletedLoops() const { return _core ? _core->completedLoops : 0; }

namespace {
SequenceCore* AsSequence(const std::shared_ptr<TweenCore>& core) { return static_cast<SequenceCore*>(core.get()); }
}  // namespace

Sequence& Sequence::Append(Tween tween) {
  if (_core && tween.core()) AsSequence(_core)->Add(AsSequence(_core)->length, tween.core(), nullptr);
  return *this;
}
Sequence& Sequence::Join(Tween tween) {
  if (_core && tween.core()) AsSequence(_core)->Add(AsSequence(_core)->lastStart, tween.core(), nullptr);
  return *this;
}
Sequence& Sequence::Insert(float atSeconds, Tween tween) {
  if (_core && tween.core()) AsSequence(_core)->Add(atSeconds, tween.core(), nullptr);
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  if (_core) {
    auto* s = AsSequence(_core);
    s->lastStart = s->length;
    s->length += std::max(0.0f, seconds);
  }
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (_core) AsSequence(_core)->Add(AsSequence(_core)->length, nullptr, std::move(callback));
  return *this;
}
Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  if (_core) AsSequence(_core)->Add(atSeconds, nullptr, std::move(callback));
  return *this;
}

// ---------------------------------------------------------------------------------
// Factories

namespace Tweens {

Tween Move(Transform& t, const glm::vec3& to, float duration) {
  Transform* tr = &t;
  return TransformVec(t, [tr] { return tr->position(); }, [tr](glm::vec3 v) { tr->SetPosition(v); }, to, duration);
}
Tween MoveX(Transform& t, float to, float duration) { return TransformAxis(t, true, 0, to, duration); }
Tween MoveY(Transform& t, float to, float duration) { return TransformAxis(t, true, 1, to, duration); }
Tween MoveZ(Transform& t, float to, float duration) { return TransformAxis(t, true, 2, to, duration); }
Tween LocalMove(Transform& t, const glm::vec3& to, float duration) {
  Transform* tr = &t;
  return TransformVec(
      t, [tr] { return tr->localPosition(); }, [tr](glm::vec3 v) { tr->SetLocalPosition(v); }, to, duration);
}
Tween LocalMoveX(Transform& t, float to, float duration) { return TransformAxis(t, false, 0, to, duration); }
Tween LocalMoveY(Transform& t, float to, float duration) { return TransformAxis(t, false, 1, to, duration); }
Tween LocalMoveZ(Transform& t, float to, float duration) { return TransformAxis(t, false, 2, to, duration); }
Tween Scale(Transform& t, const glm::vec3& to, float duration) {
  Transform* tr = &t;
  return TransformVec(
      t, [tr] { return tr->localScale(); }, [tr](glm::vec3 v) { tr->SetLocalScale(v); }, to, duration);
}
Tween Scale(Transform& t, float uniform, float duration) { return Scale(t, glm::vec3(uniform), duration); }
Tween Rotate(Transform& t, const glm::vec3& eulerDegrees, float duration) {
  return QuatTween(t, true, QuatFromEuler(eulerDegrees), duration);
}
Tween LocalRotate(Transform& t, const glm::vec3& eulerDegrees, float duration) {
  return QuatTween(t, false, QuatFromEuler(eulerDegrees), duration);
}
Tween LocalRotate(Transform& t, const glm::quat& to, float duration) { return QuatTween(t, false, to, duration); }
Tween LocalRotateBy(Transform& t, const glm::vec3& eulerDegrees, float duration) {
  Transform* tr = &t;
  auto start = std::make_shared<glm::quat>();
  auto core = Make<ValueCore>();
  core->duration = std::max(0.0f, duration);
  core->hasTarget = true;
  core->target = &t.gameObject();
  core->startup = [start, tr] { *start = tr->localRotation(); };
  // Turning by a fraction of the angles keeps whole turns that a slerp would skip.
  core->apply = [start, tr, eulerDegrees](float e) { tr->SetLocalRotation(*start * QuatFromEuler(eulerDegrees * e)); };
  return Tween(core);
}

Tween Fade(MeshRenderer& r, float alpha, float duration) {
  MeshRenderer* rr = &r;
  return MaterialAlpha(&r.gameObject(), [rr] { return rr->material(); }, alpha, duration);
}
Tween Fade(SpriteRenderer& r, float alpha, float duration) {
  SpriteRenderer* rr = &r;
  auto get = [rr] { return rr->color().a; };
  auto set = [rr](float a) {
    glm::vec4 c = rr->color();
    c.a = a;
    rr->SetColor(c);
  };
  return MakeValue<float>(&r.gameObject(), get, set, alpha, duration, kLerp);
}
Tween Fade(MeshRenderer& r, const std::string& floatProperty, float to, float duration) {
  MeshRenderer* rr = &r;
  return MaterialFloat(&r.gameObject(), [rr] { return rr->material(); }, floatProperty, to, duration);
}
Tween Color(MeshRenderer& r, const glm::vec4& to, float duration) {
  MeshRenderer* rr = &r;
  auto held = std::make_shared<std::shared_ptr<Material>>();
  auto get = [held, rr] {
    *held = rr->material();
    return (*held)->color();
  };
  auto set = [held](glm::vec4 c) { (*held)->SetColor(c); };
  return MakeValue<glm::vec4>(&r.gameObject(), get, set, to, duration, kLerp);
}
Tween Fade(std::shared_ptr<Material> m, float alpha, float duration) {
  return MaterialAlpha(nullptr, [m] { return m; }, alpha, duration);
}
Tween Fade(std::shared_ptr<Material> m, const std::string& floatProperty, float to, float duration) {
  return MaterialFloat(nullptr, [m] { return m; }, floatProperty, to, duration);
}

Tween Fade(GameObject& target, Fadeable& fadeable, float alpha, float duration) {
  Fadeable* f = &fadeable;
  return MakeValue<float>(&target, [f] { return f->GetAlpha(); }, [f](float a) { f->SetAlpha(a); }, alpha, duration,
                          kLerp);
}

Tween Size(GameObject& target, Sizable& sizable, const glm::vec2& to, float duration) {
  Sizable* s = &sizable;
  return MakeValue<glm::vec2>(&target, [s] { return s->GetSize(); }, [s](glm::vec2 v) { s->SetSize(v); }, to,
                              duration, kLerp);
}

Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
  return MakeValue<float>(nullptr, std::move(get), std::move(set), to, duration, kLerp);
}
Tween To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, const glm::vec2& to, float duration) {
  return MakeValue<glm::vec2>(nullptr, std::move(get), std::move(set), to, duration, kLerp);
}
Tween To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, const glm::vec3& to, float duration) {
  return MakeValue<glm::vec3>(nullptr, std::move(get), std::move(set), to, duration, kLerp);
}
Tween To(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, const glm::vec4& to, float duration) {
  return MakeValue<glm::vec4>(nullptr, std::move(get), std::move(set), to, duration, kLerp);
}
Tween Float(float from, float to, float duration, std::function<void(float)> set) {
  return MakeValue<float>(nullptr, [from] { return from; }, std::move(set), to, duration, kLerp);
}

Tween DelayedCall(float seconds, std::function<void()> callback) {
  auto core = Make<ValueCore>();
  core->duration = std::max(0.0f, seconds);
  core->ease = Ease::Linear;
  core->onComplete = std::move(callback);
  return Tween(core);
}

Sequence NewSequence() {
  auto core = Make<SequenceCore>();
  core->ease = Ease::Linear;
  return Sequence(core);
}

int Kill(GameObject& target, bool complete) {
  int n = 0;
  Manager().ForEachLive([&](TweenCore& c) {
    if (c.hasTarget && c.target.get() == &target) {
      c.KillNow(complete);
      ++n;
    }
  });
  return n;
}

int KillAll(bool complete) {
  int n = 0;
  Manager().ForEachLive([&](TweenCore& c) {
    c.KillNow(complete);
    ++n;
  });
  return n;
}

int ActiveCount() {
  int n = 0;
  Manager().ForEachLive([&](TweenCore& c) { n += c.TargetLost() ? 0 : 1; });
  return n;
}

Routine WaitFor(Tween tween) {
  while (tween.IsActive()) co_yield WaitForNextFrame{};
}

}  // namespace Tweens
}  // namespace platform
