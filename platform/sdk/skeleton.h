// A stand-in for a skeletal animation runtime: skins by name, a setup pose, and named
// animations of known lengths played on numbered tracks. It keeps time and records
// what played, which is what the game and its tests read; a sprite on the same
// object is drawn posed by it (its skin and the animation on track 0, see
// render_list.h).
//
// Tracks. Each track plays one entry at a time. SetAnimation replaces what the track
// holds and clears its queue; AddAnimation queues an entry after the last one the
// track holds (or plays it at once on an empty track). A queued entry starts once the
// entry before it has played for `delay` seconds when delay > 0, or for its length
// plus `delay` when delay <= 0 (0: right at its end). A finished entry that does not
// loop stays current, complete, until something replaces it.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/event.h"
#include "platform/core/game_object.h"

namespace platform {

// How a sprite posed by an animation looks over the animation's length: its size
// (times its object's scale) eases out from scaleFrom to scaleTo over the first
// `growPortion` of the length; its opacity goes linearly from alphaFrom to alphaTo
// from `fadeFrom` (a fraction of the length) to the end; it is turned `turn` degrees
// about its own normal. A finished entry keeps its end look.
struct SkeletonLook {
  float scaleFrom = 1.0f, scaleTo = 1.0f;
  float growPortion = 1.0f;
  float alphaFrom = 1.0f, alphaTo = 1.0f;
  float fadeFrom = 0.0f;
  float turn = 0.0f;  // degrees

  // Scale and opacity `time` seconds into an animation `length` seconds long.
  glm::vec2 At(float time, float length) const;
};

// What a skeleton can show: skins and animations (name -> length, seconds), and how
// they are drawn: a tint per skin (white when absent) and a look per animation (an
// animation without one draws its sprite as it is).
struct SkeletonData {
  std::string name;
  std::vector<std::string> skins;
  std::map<std::string, float> animations;
  std::map<std::string, glm::vec4> skinTints;
  std::map<std::string, SkeletonLook> looks;

  bool HasSkin(const std::string& skin) const;
  bool HasAnimation(const std::string& animation) const { return animations.count(animation) > 0; }
  float AnimationDuration(const std::string& animation) const;  // 0 when unknown
};

struct TrackEntry {
  int track = 0;
  std::string animation;
  bool loop = false;
  float delay = 0;      // seconds, as given
  float duration = 0;   // the animation's length, seconds
  float trackTime = 0;  // seconds played since it started
  bool IsComplete() const { return !loop && trackTime >= duration; }
};

class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<const SkeletonData> data = nullptr) : _data(std::move(data)) {}
  void SetData(std::shared_ptr<const SkeletonData> data) { _data = std::move(data); }

  // An unknown animation name logs a warning and changes nothing (returns none).
  const TrackEntry* SetAnimation(int track, const std::string& animation, bool loop);
  const TrackEntry* AddAnimation(int track, const std::string& animation, bool loop, float delay);
  void ClearTrack(int track);
  void ClearTracks();

  // Advances every track by `seconds`, starting queued entries that are due.
  void Update(float seconds);
  // Poses the skeleton from the tracks (counted; nothing is drawn).
  void Apply();
  int applyCount() const { return _applyCount; }

  const TrackEntry* GetCurrent(int track) const;
  // Entries waiting on a track, in play order.
  std::vector<TrackEntry> Queued(int track) const;
  // Every animation started, in order, as "track:name".
  const std::vector<std::string>& played() const { return _played; }

  Event<const TrackEntry&>& started() { return _started; }
  Event<const TrackEntry&>& completed() { return _completed; }  // each time an entry's end (or a loop's end) is passed

 private:
  struct Track {
    bool hasCurrent = false;
    TrackEntry current;
    std::deque<TrackEntry> queue;
  };
  Track& TrackAt(int track);
  void Begin(Track& t, TrackEntry entry);

  std::shared_ptr<const SkeletonData> _data;
  std::map<int, Track> _tracks;
  std::vector<std::string> _played;
  int _applyCount = 0;
  Event<const TrackEntry&> _started;
  Event<const TrackEntry&> _completed;
};

// A skeleton on a scene object; its state advances every frame by game time.
class SkeletonAnimation : public Component {
 public:
  SkeletonAnimation() = default;
  explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data) { SetSkeletonData(std::move(data)); }

  void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
  const std::shared_ptr<const SkeletonData>& skeletonData() const { return _data; }

  // An unknown skin logs a warning and is set anyway (the runtime shows no skin).
  void SetSkin(const std::string& skin);
  const std::string& skinName() const { return _skin; }
  void SetToSetupPose() { ++_setupPoseCount; }
  int setupPoseCount() const { return _setupPoseCount; }

  AnimationState& state() { return _state; }
  const AnimationState& state() const { return _state; }
  // Multiplies game time for this skeleton.
  float timeScale() const { return _timeScale; }
  void SetTimeScale(float scale) { _timeScale = scale; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<const SkeletonData> _data;
  AnimationState _state;
  std::string _skin;
  int _setupPoseCount = 0;
  float _timeScale = 1.0f;
};

}  // namespace platform
