// Tween timing and sequences: the sequence timeline, the per-engine list that
// advances tweens, the handles, and the calls on all tweens at once.
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/modules.h"
#include "platform/tween/tween_core.h"

namespace platform {

using tween_detail::Make;
using tween_detail::ValueCore;

namespace {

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
      // At the timeline's end every part has ended, whatever rounding left of
      // `length - at` (1.3f - 1.0f is a hair short of 0.3f).
      const bool ended = local >= total || t >= length;
      tw.RenderTotal(ended ? total : local, true);
      if (tw.onUpdate) tw.onUpdate();
      if (ended) {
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
// The manager: the tween module, one per engine, advancing tweens in its step.

struct TweenManager final : Module {
  void Step() override { Update(); }

  std::vector<std::shared_ptr<TweenCore>> active;
  std::vector<std::shared_ptr<TweenCore>> added;  // made during the tween step
  bool updating = false;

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

TweenManager& Manager() { return Engine::Current().ModuleAt<TweenManager>(FrameStep::Tween); }

}  // namespace

std::unique_ptr<Module> CreateTweenModule(Engine&) { return std::make_unique<TweenManager>(); }

void tween_detail::Track(std::shared_ptr<TweenCore> core) { Manager().Add(std::move(core)); }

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
// Timing tweens, sequences and the engine-wide calls

namespace Tweens {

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
