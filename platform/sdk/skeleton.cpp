/*
 * Animations are played here as clocks on numbered tracks, without posing any bones. Each frame
 * the component passes scaled game time to its state, which advances every track's current entry,
 * reports the ends it passes and gives leftover time to queued entries. Every start goes through
 * Begin, so the record of played animations and the started event stay in step. Between Awake and
 * OnDestroy the component is listed in the engine's render registry under its object's id.
 */
#include "platform/sdk/skeleton.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/render_registry.h"

namespace platform {

// With scale 0 to 1, growPortion 0.5, opacity 1 to 0 and fadeFrom 0.5, a quarter of the way in
// gives g = 0.5, scale 0.75 and opacity 1; at three quarters the scale is 1 and the opacity 0.5. A
// length of zero shows the end look at once.
glm::vec2 SkeletonLook::At(float time, float length) const {
  const float t = length > 0.0f ? std::clamp(time / length, 0.0f, 1.0f) : 1.0f;
  const float g = growPortion > 0.0f ? std::min(1.0f, t / growPortion) : 1.0f;
  const float eased = 1.0f - (1.0f - g) * (1.0f - g);
  const float f = fadeFrom < 1.0f ? std::clamp((t - fadeFrom) / (1.0f - fadeFrom), 0.0f, 1.0f) : 0.0f;
  return {scaleFrom + (scaleTo - scaleFrom) * eased, alphaFrom + (alphaTo - alphaFrom) * f};
}

bool SkeletonData::HasSkin(const std::string& skin) const {
  return std::find(skins.begin(), skins.end(), skin) != skins.end();
}

float SkeletonData::AnimationDuration(const std::string& animation) const {
  auto it = animations.find(animation);
  return it == animations.end() ? 0.0f : it->second;
}

AnimationState::Track& AnimationState::TrackAt(int track) { return _tracks[track]; }

// The entry becomes current before the event fires, so a handler that asks for the current entry
// sees the new one.
void AnimationState::Begin(Track& t, TrackEntry entry) {
  entry.trackTime = 0;
  t.current = std::move(entry);
  t.hasCurrent = true;
  _played.push_back(std::to_string(t.current.track) + ":" + t.current.animation);
  _started.Invoke(t.current);
}

const TrackEntry* AnimationState::SetAnimation(int track, const std::string& animation, bool loop) {
  if (!_data || !_data->HasAnimation(animation)) {
    Log::Warning("Animation not found: " + animation);
    return nullptr;
  }
  Track& t = TrackAt(track);
  t.queue.clear();
  Begin(t, TrackEntry{track, animation, loop, 0.0f, _data->AnimationDuration(animation), 0.0f});
  return &t.current;
}

const TrackEntry* AnimationState::AddAnimation(int track, const std::string& animation, bool loop, float delay) {
  if (!_data || !_data->HasAnimation(animation)) {
    Log::Warning("Animation not found: " + animation);
    return nullptr;
  }
  Track& t = TrackAt(track);
  TrackEntry entry{track, animation, loop, delay, _data->AnimationDuration(animation), 0.0f};
  // A finished entry still counts as current, so an animation added after it is queued and starts
  // in a later Update.
  if (!t.hasCurrent) {
    Begin(t, std::move(entry));
    return &t.current;
  }
  t.queue.push_back(std::move(entry));
  return &t.queue.back();
}

void AnimationState::ClearTrack(int track) { _tracks.erase(track); }
void AnimationState::ClearTracks() { _tracks.clear(); }

void AnimationState::Update(float seconds) {
  for (auto& [index, t] : _tracks) {
    if (!t.hasCurrent) continue;
    float advance = seconds;
    // One long step can run through several entries: with two 1 s entries, the second at delay 0,
    // a step of 2.5 s ends the first, starts the second with 1.5 s and completes it too.
    while (true) {
      TrackEntry& cur = t.current;
      const float before = cur.trackTime;
      cur.trackTime += advance;
      if (cur.duration > 0) {
        // Comparing whole loop counts reports one completion per step, even when the step passes
        // several loop ends.
        const bool passedEnd = cur.loop ? std::floor(cur.trackTime / cur.duration) > std::floor(before / cur.duration)
                                        : before < cur.duration && cur.trackTime >= cur.duration;
        if (passedEnd) _completed.Invoke(cur);
      } else if (before == 0 && advance > 0) {
        // An entry without length completes once, on its first step of positive time.
        _completed.Invoke(cur);
      }
      if (t.queue.empty()) break;
      const TrackEntry& next = t.queue.front();
      // For a 2 s entry, a delay of -0.5 starts the next at 1.5 s and a delay of 0.5 starts it at
      // 0.5 s.
      const float startAt = next.delay > 0 ? next.delay : cur.duration + next.delay;
      if (cur.trackTime < startAt) break;
      advance = cur.trackTime - std::max(startAt, 0.0f);
      // Taken out before the pop, which destroys the queue's front and leaves `next` dangling.
      TrackEntry entry = std::move(t.queue.front());
      t.queue.pop_front();
      Begin(t, std::move(entry));
    }
  }
}

void AnimationState::Apply() { ++_applyCount; }

const TrackEntry* AnimationState::GetCurrent(int track) const {
  auto it = _tracks.find(track);
  return it != _tracks.end() && it->second.hasCurrent ? &it->second.current : nullptr;
}

std::vector<TrackEntry> AnimationState::Queued(int track) const {
  auto it = _tracks.find(track);
  if (it == _tracks.end()) return {};
  return {it->second.queue.begin(), it->second.queue.end()};
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  _data = std::move(data);
  // Entries already on a track keep the length copied when they were added; new data affects later
  // calls only.
  _state.SetData(_data);
}

void SkeletonAnimation::SetSkin(const std::string& skin) {
  if (_data && !_data->HasSkin(skin)) Log::Warning("Skin not found: " + skin);
  _skin = skin;
}

void SkeletonAnimation::Awake() { RenderRegistry::Of(gameObject().engine()).AddSkeleton(gameObject().id(), this); }

void SkeletonAnimation::OnDestroy() {
  RenderRegistry::Of(gameObject().engine()).RemoveSkeleton(gameObject().id(), this);
}

void SkeletonAnimation::Update() {
  _state.Update(Time::deltaTime() * _timeScale);
  _state.Apply();
}

}  // namespace platform
