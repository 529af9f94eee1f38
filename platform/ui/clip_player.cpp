/*
 * Keeps one playback state per clip name and turns elapsed time into property writes and
 * callbacks. Advance moves the enabled states, apply evaluates their curves and SetProperty writes
 * the values; the gathered events and clip ends are delivered only after that. Play and Stop
 * merely change the states, so a pose changes at the next Advance or Sample. Awake enters the
 * player in the UI registry.
 */
#include "platform/ui/clip_player.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_registry.h"
#include "platform/ui/ui_system.h"

namespace platform {

float ClipCurve::Evaluate(float time) const {
  if (keys.empty()) return 0.0f;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Needs keys in time order, which AnimationClip::Curve sees to. The first key at or past the
  // time closes the segment: between (0 s, 10) and (2 s, 20), time 0.5 gives 10 + 10 * 0.25 =
  // 12.5.
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    if (time <= b.time) {
      const float span = b.time - a.time;
      return span <= 0 ? b.value : a.value + (b.value - a.value) * ((time - a.time) / span);
    }
  }
  return keys.back().value;
}

// The end key takes the length as it is at this call; a length changed later does not move it.
AnimationClip& AnimationClip::Curve(std::string property, float from, float to, std::string path) {
  return Curve(std::move(property), {{0.0f, from}, {length, to}}, std::move(path));
}

AnimationClip& AnimationClip::Curve(std::string property, std::vector<Keyframe> keys, std::string path) {
  std::sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  curves.push_back({std::move(path), std::move(property), std::move(keys)});
  return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string function) {
  events.push_back({time, std::move(function)});
  // Stable, so events at the same time fire in the order they were added.
  std::stable_sort(events.begin(), events.end(), [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  return *this;
}

void ClipPlayer::Awake() {
  CurrentUiRegistry().clipPlayers.push_back(this);
}

void ClipPlayer::AddClip(AnimationClip clip) { AddClip(std::make_shared<const AnimationClip>(std::move(clip))); }

// A clip with a known name replaces the old one in place: time, speed and the playing flag carry
// over, while the wrap mode comes from the new clip. Null is turned away because the lookups read
// clip->name unchecked.
void ClipPlayer::AddClip(AnimationClipPtr clip) {
  if (!clip) return;
  for (ClipState& s : _states) {
    if (s.clip->name == clip->name) {
      s.clip = clip;
      s.wrapMode = clip->wrapMode;
      return;
    }
  }
  ClipState state;
  state.wrapMode = clip->wrapMode;
  state.clip = std::move(clip);
  _states.push_back(std::move(state));
}

// The pointer leads into _states, so adding a clip under a new name may invalidate it.
ClipState* ClipPlayer::GetState(std::string_view name) {
  for (ClipState& s : _states) {
    if (s.clip->name == name) return &s;
  }
  return nullptr;
}

const ClipState* ClipPlayer::GetState(std::string_view name) const {
  return const_cast<ClipPlayer*>(this)->GetState(name);
}

std::vector<std::string> ClipPlayer::ClipNames() const {
  std::vector<std::string> names;
  for (const ClipState& s : _states) names.push_back(s.clip->name);
  return names;
}

// The target keeps its own time: a state set to 0.5 s starts there, and playing a clip that
// already runs does not restart it. An unknown name returns before the others are stopped.
bool ClipPlayer::Play(std::string_view name) {
  ClipState* target = GetState(name);
  if (!target) {
    Log::Warning("ClipPlayer: no clip named " + std::string(name) + " on " + gameObject().name());
    return false;
  }
  for (ClipState& s : _states) {
    if (&s != target && s.enabled) {
      s.enabled = false;
      s.time = 0.0f;
    }
  }
  target->enabled = true;
  return true;
}

// Stopping by hand raises no onClipEnd.
void ClipPlayer::Stop() {
  for (ClipState& s : _states) {
    s.enabled = false;
    s.time = 0.0f;
  }
}

void ClipPlayer::Stop(std::string_view name) {
  if (ClipState* s = GetState(name)) {
    s->enabled = false;
    s->time = 0.0f;
  }
}

// Moves no time and fires no events, so a pose can be shown right after Play without waiting for
// Advance.
void ClipPlayer::Sample() {
  for (const ClipState& s : _states) {
    if (s.enabled) apply(s);
  }
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
  const ClipState* s = GetState(name);
  return s && s->enabled;
}

bool ClipPlayer::isPlaying() const {
  return std::any_of(_states.begin(), _states.end(), [](const ClipState& s) { return s.enabled; });
}

namespace {

void SetProperty(GameObject& target, std::string_view property, float v) {
  Transform& t = target.transform();
  auto setAxis = [](glm::vec3 vec, char axis, float value) {
    vec[axis == 'x' ? 0 : axis == 'y' ? 1 : 2] = value;
    return vec;
  };
  // Returns the letter after the dot, or 0 when the property is not the prefix plus a dot and one
  // character: for "localScale", "localScale.x" gives 'x' and "localScale" gives 0.
  const auto suffix = [&](std::string_view prefix) -> char {
    if (property.size() == prefix.size() + 2 && property.substr(0, prefix.size()) == prefix &&
        property[prefix.size()] == '.') {
      return property.back();
    }
    return 0;
  };
  if (property == "CanvasGroup.alpha") {
    if (auto* g = target.GetComponent<CanvasGroup>()) g->SetAlpha(v);
    return;
  }
  if (property == "Graphic.alpha") {
    if (auto* g = target.GetComponent<Graphic>()) g->SetAlpha(v);
    return;
  }
  if (char c = suffix("Graphic.color")) {
    if (auto* g = target.GetComponent<Graphic>()) {
      glm::vec4 col = g->color();
      // Letters other than r, g and b select the alpha channel.
      col[c == 'r' ? 0 : c == 'g' ? 1 : c == 'b' ? 2 : 3] = v;
      g->SetColor(col);
    }
    return;
  }
  if (char c = suffix("localScale")) {
    t.SetLocalScale(setAxis(t.localScale(), c, v));
    return;
  }
  if (char c = suffix("localPosition")) {
    t.SetLocalPosition(setAxis(t.localPosition(), c, v));
    return;
  }
  if (property == "localEulerAngles.z") {
    glm::vec3 e = t.localEulerAngles();
    e.z = v;
    t.SetLocalEulerAngles(e);
    return;
  }
  if (char c = suffix("anchoredPosition")) {
    if (auto* rt = target.GetComponent<RectTransform>()) {
      glm::vec2 p = rt->anchoredPosition();
      p[c == 'x' ? 0 : 1] = v;
      rt->SetAnchoredPosition(p);
    }
    return;
  }
  if (char c = suffix("sizeDelta")) {
    if (auto* rt = target.GetComponent<RectTransform>()) {
      glm::vec2 s = rt->sizeDelta();
      s[c == 'x' ? 0 : 1] = v;
      rt->SetSizeDelta(s);
    }
    return;
  }
  if (property == "active") {
    target.SetActive(v >= 0.5f);
    return;
  }
  // The count is fixed up front so components added by a receiver are not visited, and the live
  // size is checked too in case some are removed. The first receiver that accepts the property
  // ends the search.
  const std::size_t count = target.components().size();
  for (std::size_t i = 0; i < count && i < target.components().size(); ++i) {
    if (auto* r = dynamic_cast<ClipPropertyReceiver*>(target.components()[i].get())) {
      if (r->SetClipProperty(property, v)) return;
    }
  }
}

}  // namespace

void ClipPlayer::apply(const ClipState& state) {
  const AnimationClipPtr clip = state.clip;  // kept alive while applying
  for (const ClipCurve& curve : clip->curves) {
    // Paths are looked up again on each apply, so objects may come and go while a clip plays; a
    // curve without a target is skipped.
    GameObject* target = curve.path.empty() ? &gameObject() : gameObject().FindByPath(curve.path);
    if (target) SetProperty(*target, curve.property, curve.Evaluate(state.time));
  }
}

void ClipPlayer::sendEvent(const std::string& function) {
  ObjectRef<GameObject> alive(&gameObject());
  const std::size_t count = gameObject().components().size();
  // A handler may destroy the object, so `alive` is tested before the component list is touched
  // again.
  for (std::size_t i = 0; i < count && alive && i < gameObject().components().size(); ++i) {
    Component* c = gameObject().components()[i].get();
    if (!c->isActiveAndEnabled()) continue;
    if (auto* r = dynamic_cast<ClipEventReceiver*>(c)) r->OnClipEvent(function);
  }
}

void ClipPlayer::Advance(float seconds) {
  // What fires is collected first: handlers may play, stop or add clips.
  struct Fire {
    std::string function;  // empty: the clip's end
    std::string clip;
  };
  std::vector<Fire> fires;
  for (ClipState& s : _states) {
    if (!s.enabled) continue;
    const AnimationClip& clip = *s.clip;
    const float len = std::max(0.0f, clip.length);
    float from = s.time;
    bool fromStart = from <= 0.0f;
    // A negative speed counts as 0 and holds the clip in place; speed 2 turns a step of 0.1 s into
    // 0.2 s.
    float to = from + seconds * std::max(0.0f, s.speed);
    // Collects events after a up to and including b; a itself counts only when starting from 0.
    // With events at 0 and 0.5, the step 0 to 0.5 collects both and the step 0.5 to 1 neither.
    auto collect = [&](float a, float b, bool includeA) {
      for (const ClipEvent& e : clip.events) {
        if ((e.time > a || (includeA && e.time >= a)) && e.time <= b) fires.push_back({e.function, clip.name});
      }
    };
    if (to < len) {
      collect(from, to, fromStart);
      s.time = to;
      apply(s);
      continue;
    }
    switch (s.wrapMode) {
      case WrapMode::Once:
        collect(from, len, fromStart);
        // The last pose must be applied at the full length before the time is rewound, or the
        // object would jump back to the first pose.
        s.time = len;
        apply(s);
        s.enabled = false;
        s.time = 0.0f;
        fires.push_back({"", clip.name});
        break;
      case WrapMode::ClampForever:
        // On later steps `from` already equals the length, so the end is reported once while the
        // pose goes on being applied. A clip of zero length reports it at each step.
        if (from < len || len == 0.0f) {
          collect(from, len, fromStart);
          fires.push_back({"", clip.name});
        }
        s.time = len;
        apply(s);
        break;
      case WrapMode::Loop:
        // A zero length would never shrink `to` in the loop below, so the clip just holds its pose
        // at 0 and reports no end.
        if (len <= 0.0f) {
          s.time = 0.0f;
          apply(s);
          break;
        }
        // One pass per end crossed. With length 1, from 0.8 to 2.3 covers 0.8 to 1, then 0 to 1,
        // each followed by an end, and leaves 0 to 0.3 for the collect after the loop.
        while (to >= len) {
          collect(from, len, fromStart);
          fires.push_back({"", clip.name});
          to -= len;
          from = 0.0f;
          fromStart = true;
        }
        collect(from, to, fromStart);
        s.time = to;
        apply(s);
        break;
    }
  }
  ObjectRef<GameObject> alive(&gameObject());
  // The list is settled by now: a handler that stops a clip does not hold back what that clip has
  // already gathered. Delivery ends if the object is destroyed.
  for (const Fire& f : fires) {
    if (!alive) return;
    if (f.function.empty()) {
      onClipEnd.Invoke(f.clip);
    } else {
      sendEvent(f.function);
    }
  }
}

}  // namespace platform
