/*
 * Turns queued input events into one snapshot per input step and answers the Input queries from
 * it. The feed stamps events with the step at which they fall due; TakeSnapshot clears what lasted
 * one snapshot, then applies the due events in queue order and puts back those that must wait. The
 * button, key and touch queries read the current engine's InputState, so their answers change when
 * its step runs, not when an event is queued. Pointer takes live in the same state and are
 * released at the start of a step, before new events apply.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/modules.h"

namespace platform {

// _step is the number of the next step to run, so a delay of 0 is due there, and a delay of 2
// queued at _step 5 is due at step 7. Negative delays count as 0.
void InputFeed::Push(Event::Kind kind, int id, glm::vec2 position, int framesLater) {
  _events.push_back({kind, id, position, _step + static_cast<std::uint64_t>(std::max(0, framesLater))});
}

void InputFeed::TouchBegin(int id, glm::vec2 p, int later) { Push(Event::Kind::TouchBegin, id, p, later); }
void InputFeed::TouchMove(int id, glm::vec2 p, int later) { Push(Event::Kind::TouchMove, id, p, later); }
void InputFeed::TouchEnd(int id, glm::vec2 p, int later) { Push(Event::Kind::TouchEnd, id, p, later); }
void InputFeed::TouchCancel(int id, int later) { Push(Event::Kind::TouchCancel, id, {}, later); }
void InputFeed::MouseDown(glm::vec2 p, int button, int later) { Push(Event::Kind::MouseDown, button, p, later); }
void InputFeed::MouseMove(glm::vec2 p, int later) { Push(Event::Kind::MouseMove, 0, p, later); }
void InputFeed::MouseUp(glm::vec2 p, int button, int later) { Push(Event::Kind::MouseUp, button, p, later); }
void InputFeed::KeyDown(Key key, int later) { Push(Event::Kind::KeyDown, static_cast<int>(key), {}, later); }
void InputFeed::KeyUp(Key key, int later) { Push(Event::Kind::KeyUp, static_cast<int>(key), {}, later); }

// With moveFrames 4 and release, the begin is due after 0 steps, the moves after 1 to 4 and the
// end after 5: six snapshots. With moveFrames 0 the loop is skipped, which also avoids dividing by
// zero.
int InputFeed::Drag(int id, glm::vec2 from, glm::vec2 to, int moveFrames, bool release) {
  TouchBegin(id, from, 0);
  for (int i = 1; i <= moveFrames; ++i) {
    TouchMove(id, from + (to - from) * (static_cast<float>(i) / static_cast<float>(moveFrames)), i);
  }
  if (release) TouchEnd(id, to, moveFrames + 1);
  return moveFrames + (release ? 2 : 1);
}

namespace {

constexpr int kButtons = 3;

// The input module: the feed and the snapshot its step makes from it.
struct InputState final : Module {
  void Step() override { TakeSnapshot(); }

  InputFeed feed;
  std::vector<Touch> all;      // every finger down
  std::vector<Touch> visible;  // what touches() reports
  std::array<bool, kButtons> held{}, down{}, up{};
  std::array<bool, kKeyCount> keyHeld{}, keyDown{}, keyUp{};
  glm::vec2 mouse{0.0f};
  std::map<int, const void*> takes;  // pointer id -> owner
  bool multiTouch = true;
  std::uint64_t gestures = 0;  // gesture numbers handed out
  glm::vec2 pressPosition{0.0f};
  double pressTime = 0.0;
  std::uint64_t pressGesture = 0;

  // Skips lifted touches, so a finger id reused in the same snapshot starts a touch of its own.
  Touch* Find(int id) {
    for (Touch& t : all) {
      if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    }
    return nullptr;
  }

  // Several moves in one snapshot add up: 10 to 14 to 11 gives a delta of 1. Began is kept so that
  // readers still see the start.
  void MoveTo(Touch& t, glm::vec2 p) {
    if (p == t.position) return;
    t.deltaPosition += p - t.position;
    t.position = p;
    if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
  }

  // The touch of a finger in this snapshot, whatever its phase.
  const Touch* InSnapshot(int id) const {
    for (const Touch& t : all) {
      if (t.fingerId == id) return &t;
    }
    return nullptr;
  }

  bool PointerActive(int id) const {
    if (id == Input::kMousePointerId) return held[0] || up[0];
    return id >= 0 && InSnapshot(id) != nullptr;
  }

  // Events of one finger, of the mouse, or of one key stay in order among themselves.
  using Channel = std::pair<int, int>;
  // All mouse buttons and moves share one channel, so a move queued after a waiting release cannot
  // overtake it and shift the pointer early.
  static Channel ChannelOf(const InputFeed::Event& e) {
    using Kind = InputFeed::Event::Kind;
    switch (e.kind) {
      case Kind::TouchBegin:
      case Kind::TouchMove:
      case Kind::TouchEnd:
      case Kind::TouchCancel:
        return {0, e.id};
      case Kind::MouseDown:
      case Kind::MouseMove:
      case Kind::MouseUp:
        return {1, 0};
      case Kind::KeyDown:
      case Kind::KeyUp:
        return {2, e.id};
    }
    return {1, 0};
  }

  void TakeSnapshot() {
    const float dt = Time::unscaledDeltaTime();
    // Gestures that ended in the previous snapshot give their pointers back first.
    for (const Touch& t : all) {
      if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) takes.erase(t.fingerId);
    }
    // Here held still describes the previous snapshot, so a take survives the one that showed the
    // release.
    if (!held[0]) takes.erase(Input::kMousePointerId);
    all.erase(std::remove_if(all.begin(), all.end(),
                             [](const Touch& t) {
                               return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                             }),
              all.end());
    for (Touch& t : all) {
      t.phase = TouchPhase::Stationary;
      t.deltaPosition = glm::vec2(0.0f);
      t.deltaTime = dt;
    }
    down.fill(false);
    up.fill(false);
    keyDown.fill(false);
    keyUp.fill(false);

    std::vector<InputFeed::Event> later;
    std::set<Channel> waiting;
    const std::uint64_t now = feed.step();
    for (const auto& e : feed.events()) {
      const Channel channel = ChannelOf(e);
      // The order of these tests matters: Apply changes the snapshot, so it must not run for an
      // event that is not due or whose channel is blocked. Once a due event waits, later due ones
      // of its channel wait too; an event for a future step blocks nothing.
      if (e.dueStep > now || waiting.count(channel) || !Apply(e)) {
        if (e.dueStep <= now) waiting.insert(channel);
        later.push_back(e);
      }
    }
    feed.events() = std::move(later);
    feed.SetStep(now + 1);

    // Hidden fingers stay in all, so their phases and positions keep being tracked.
    visible = all;
    if (!multiTouch && visible.size() > 1) visible.resize(1);
  }

  // Applies one event to the snapshot; false when it must wait for the next one.
  bool Apply(const InputFeed::Event& e) {
    using Kind = InputFeed::Event::Kind;
    // An out-of-range button is folded onto the nearest valid one, 7 becoming 2, which keeps the
    // array indexing in bounds. Only the mouse button cases use it.
    const int b = std::clamp(e.id, 0, kButtons - 1);
    switch (e.kind) {
      case Kind::TouchBegin:
        if (Touch* existing = Find(e.id)) {
          MoveTo(*existing, e.position);
        } else {
          Touch t;
          t.fingerId = e.id;
          t.position = e.position;
          t.phase = TouchPhase::Began;
          t.deltaTime = Time::unscaledDeltaTime();
          t.startPosition = e.position;
          t.startTime = Time::time();
          // Incrementing first leaves 0 to mean no gesture; mouse presses draw from the same
          // counter.
          t.gesture = ++gestures;
          all.push_back(t);
        }
        return true;
      case Kind::TouchMove:
        if (Touch* t = Find(e.id)) MoveTo(*t, e.position);
        return true;
      case Kind::TouchEnd:
      case Kind::TouchCancel: {
        Touch* t = Find(e.id);
        if (!t) return true;
        // Returns before changing anything, since the same event is applied again in the next
        // step.
        if (t->phase == TouchPhase::Began) return false;
        // A cancel is queued with a zero position; moving there would show a jump the finger never
        // made.
        if (e.kind == Kind::TouchEnd) MoveTo(*t, e.position);
        t->phase = e.kind == Kind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
        return true;
      }
      case Kind::MouseDown:
        if (up[b]) return false;
        mouse = e.position;
        // A repeated press while held keeps the first press's place, time and number.
        if (b == 0 && !held[0]) {
          pressPosition = e.position;
          pressTime = Time::time();
          pressGesture = ++gestures;
        }
        held[b] = true;
        down[b] = true;
        return true;
      case Kind::MouseUp:
        if (down[b]) return false;
        mouse = e.position;
        // A release without a press updates the position but raises no up flag.
        if (held[b]) up[b] = true;
        held[b] = false;
        return true;
      case Kind::MouseMove:
        mouse = e.position;
        return true;
      case Kind::KeyDown:
      case Kind::KeyUp: {
        if (e.id < 0 || e.id >= kKeyCount) return true;
        const auto k = static_cast<std::size_t>(e.id);
        if (e.kind == Kind::KeyDown) {
          if (keyUp[k]) return false;
          if (!keyHeld[k]) keyDown[k] = true;
          keyHeld[k] = true;
        } else {
          if (keyDown[k]) return false;
          if (keyHeld[k]) keyUp[k] = true;
          keyHeld[k] = false;
        }
        return true;
      }
    }
    return true;
  }
};

InputState& State() { return Engine::Current().ModuleAt<InputState>(FrameStep::Input); }

bool ValidButton(int button) { return button >= 0 && button < kButtons; }
std::size_t KeyIndex(Key key) { return static_cast<std::size_t>(key); }

}  // namespace

std::unique_ptr<Module> CreateInputModule(Engine&) { return std::make_unique<InputState>(); }

namespace Input {

const std::vector<Touch>& touches() { return State().visible; }
int touchCount() { return static_cast<int>(State().visible.size()); }
Touch GetTouch(int index) {
  const auto& v = State().visible;
  return index >= 0 && index < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(index)] : Touch{};
}

// Queries answer false for an invalid button, where queued events clamp it.
bool GetMouseButtonDown(int button) { return ValidButton(button) && State().down[static_cast<std::size_t>(button)]; }
bool GetMouseButton(int button) { return ValidButton(button) && State().held[static_cast<std::size_t>(button)]; }
bool GetMouseButtonUp(int button) { return ValidButton(button) && State().up[static_cast<std::size_t>(button)]; }
glm::vec2 mousePosition() { return State().mouse; }
glm::vec2 mousePressPosition() { return State().pressPosition; }
double mousePressTime() { return State().pressTime; }
std::uint64_t mousePressGesture() { return State().pressGesture; }

bool GetKeyDown(Key key) { return State().keyDown[KeyIndex(key)]; }
bool GetKey(Key key) { return State().keyHeld[KeyIndex(key)]; }
bool GetKeyUp(Key key) { return State().keyUp[KeyIndex(key)]; }

bool TakePointer(int pointerId, const void* owner) {
  InputState& s = State();
  if (owner == nullptr) return false;
  const auto it = s.takes.find(pointerId);
  // The existing take is checked before activity, so its owner asking again gets true and anyone
  // else gets false.
  if (it != s.takes.end()) return it->second == owner;
  if (!s.PointerActive(pointerId)) return false;
  s.takes.emplace(pointerId, owner);
  return true;
}

bool IsPointerTaken(int pointerId) { return PointerOwner(pointerId) != nullptr; }

const void* PointerOwner(int pointerId) {
  const InputState& s = State();
  const auto it = s.takes.find(pointerId);
  return it == s.takes.end() ? nullptr : it->second;
}

bool multiTouchEnabled() { return State().multiTouch; }
// Shows from the next input step on, because the visible list is built there.
void SetMultiTouchEnabled(bool enabled) { State().multiTouch = enabled; }

InputFeed& Feed() { return State().feed; }

}  // namespace Input
}  // namespace platform
