// Named animation clips as data, and the player that plays them on an object.
//
// A clip has a length in seconds, curves and events. A curve animates one float
// property of the player's object or of a descendant (by path, "" = the object itself)
// through keyframes, interpolated linearly and held at the ends. Properties by name:
//   "CanvasGroup.alpha"
//   "Graphic.alpha", "Graphic.color.r" / ".g" / ".b"   (the object's Image or Text)
//   "localScale.x" / ".y" / ".z", "localPosition.x" / ".y" / ".z",
//   "localEulerAngles.z", "anchoredPosition.x" / ".y", "sizeDelta.x" / ".y"
//   "active"                                             (object active when >= 0.5)
//   anything else: handed to the components of the target object that implement
//   ClipPropertyReceiver (a public float field animated by the clip).
// An event names a function and a time; when playback passes that time the function
// is sent to every component of the player's object implementing ClipEventReceiver.
//
// Playing. Play(name) plays a clip from its state's time (0 unless set; Stop rewinds)
// and stops the others; clips advance in the frame's tween step (step 6) by the game
// time, or by real time with SetIgnoreTimeScale(true), times their state's speed.
// Once clips stop at their end (their last pose stays, the state rewinds to 0); Loop
// clips wrap; ClampForever clips hold their last pose and keep playing. Each time
// a clip reaches its end, its events up to the end fire first, then onClipEnd.
// Sample() applies the poses of the playing clips at their current times at once.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/game_object.h"

namespace platform {

struct Keyframe {
  float time = 0.0f;  // seconds
  float value = 0.0f;
};

struct ClipCurve {
  std::string path;      // descendant of the player's object; "" = the object itself
  std::string property;  // see the table above
  std::vector<Keyframe> keys;  // by time
  float Evaluate(float time) const;
};

struct ClipEvent {
  float time = 0.0f;  // seconds
  std::string function;
};

enum class WrapMode { Once, Loop, ClampForever };

struct AnimationClip {
  AnimationClip() = default;
  AnimationClip(std::string clipName, float seconds, WrapMode wrap = WrapMode::Once)
      : name(std::move(clipName)), length(seconds), wrapMode(wrap) {}

  std::string name;
  float length = 1.0f;  // seconds
  WrapMode wrapMode = WrapMode::Once;
  std::vector<ClipCurve> curves;
  std::vector<ClipEvent> events;

  // One curve from `from` to `to` over the whole length.
  AnimationClip& Curve(std::string property, float from, float to, std::string path = "");
  AnimationClip& Curve(std::string property, std::vector<Keyframe> keys, std::string path = "");
  AnimationClip& Event(float time, std::string function);
};
using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

// A float property a clip may animate on a component.
class ClipPropertyReceiver {
 public:
  virtual ~ClipPropertyReceiver() = default;
  // Returns false when the property is not its own.
  virtual bool SetClipProperty(std::string_view property, float value) = 0;
};

// A component that hears the clip events of the player on its object.
class ClipEventReceiver {
 public:
  virtual ~ClipEventReceiver() = default;
  virtual void OnClipEvent(std::string_view function) = 0;
};

// One clip's playback.
struct ClipState {
  AnimationClipPtr clip;
  float time = 0.0f;   // seconds into the clip
  float speed = 1.0f;  // 1 = authored speed; 2 = twice as fast
  float weight = 1.0f;
  bool enabled = false;  // playing
  WrapMode wrapMode = WrapMode::Once;
  const std::string& name() const { return clip->name; }
  float length() const { return clip->length; }
  float normalizedTime() const { return clip->length > 0 ? time / clip->length : 0.0f; }
  void SetNormalizedTime(float t) { time = t * clip->length; }
};

class ClipPlayer : public Component {
 public:
  // Raised with the clip's name each time a clip reaches its end (after its events).
  Event<std::string> onClipEnd;

  void AddClip(AnimationClip clip);
  void AddClip(AnimationClipPtr clip);
  // The state of a clip, or none for an unknown name.
  ClipState* GetState(std::string_view name);
  const ClipState* GetState(std::string_view name) const;
  ClipState* operator[](std::string_view name) { return GetState(name); }
  std::vector<std::string> ClipNames() const;

  // Plays it and stops the others. False (and a log line) for an unknown name.
  bool Play(std::string_view name);
  // Stops every clip (or one) and rewinds it to 0; poses stay as they are.
  void Stop();
  void Stop(std::string_view name);
  // Applies the playing clips' poses at their current times now.
  void Sample();
  bool IsPlaying(std::string_view name) const;
  bool isPlaying() const;

  bool ignoreTimeScale() const { return _ignoreTimeScale; }
  void SetIgnoreTimeScale(bool value) { _ignoreTimeScale = value; }

  void Awake() override;

  // One step of `seconds` (the tween step calls it); events and onClipEnd fire here.
  void Advance(float seconds);

 private:
  void apply(const ClipState& state);
  void sendEvent(const std::string& function);
  std::vector<ClipState> _states;
  bool _ignoreTimeScale = false;
};

}  // namespace platform
