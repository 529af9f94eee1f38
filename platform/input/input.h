// The input snapshot of a frame: touches, the mouse and the keys as they stood when the
// frame's input step (FrameStep::Input, step 3) ran. Front ends and tests do not write
// the snapshot; they queue events on the feed, and each input step turns the queue into
// the next snapshot.
//
// Touch phases. A touch is Began in the snapshot where it first appears, Moved in one
// where it changed position, Stationary in one where it did not, Ended or Canceled in
// the one where it was lifted, and is gone from the snapshot after that. Every touch is
// seen Began at least once: an end queued in the same frame as its begin waits for the
// next snapshot (as do a mouse release queued with its press and a key release queued
// with its press). Mouse button and key down/up flags last exactly one snapshot.
// Positions are pixels, origin bottom-left, y up.
//
// Pointers. Every finger is a pointer whose id is its finger id (>= 0); the mouse is one
// more pointer, kMousePointerId, whose gesture runs from a primary button press to its
// release. A consumer may take a pointer for the rest of its gesture, so that no other
// consumer acts on it. The order of promises within a frame:
//   1. The input step first frees the takes of gestures that ended in the previous
//      snapshot (a touch Ended or Canceled, the mouse released), then builds the new
//      snapshot. A new gesture with the same id therefore always starts free.
//   2. Systems added to FrameStep::Input run right after the snapshot is built (the
//      input module runs first in its step), in the order added: the place to take
//      pointers before anybody reads them.
//   3. Update components (the swipe detector among them) see the takes made so far and
//      skip taken pointers; a take made later in the gesture holds from then on.
//   4. A take lasts through the snapshot in which its gesture ends and is freed at the
//      start of the next input step (1).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};       // pixels
  glm::vec2 deltaPosition{0.0f};  // pixels moved since the previous snapshot
  TouchPhase phase = TouchPhase::Began;
  float deltaTime = 0.0f;         // seconds since the touch's previous change
  int tapCount = 1;
  // Where and when (game clock, seconds) the gesture began, and a number no other
  // gesture of this engine has (> 0; finger ids are reused, these are not): a reader
  // that was not looking when the finger went down still measures it from its start.
  glm::vec2 startPosition{0.0f};
  double startTime = 0.0;
  std::uint64_t gesture = 0;
};

// The keys the game and its front ends use.
// Z and Backspace take a move back (Ctrl+Z arrives as Z).
enum class Key { Escape, Up, Down, Left, Right, W, A, S, D, Z, Backspace };
inline constexpr int kKeyCount = 11;

// Queued input events. `framesLater` delays an event by that many input steps (0: the
// next input step), so a test can script a whole gesture up front.
class InputFeed {
 public:
  void TouchBegin(int fingerId, glm::vec2 position, int framesLater = 0);
  void TouchMove(int fingerId, glm::vec2 position, int framesLater = 0);
  void TouchEnd(int fingerId, glm::vec2 position, int framesLater = 0);
  void TouchCancel(int fingerId, int framesLater = 0);
  void MouseDown(glm::vec2 position, int button = 0, int framesLater = 0);
  void MouseMove(glm::vec2 position, int framesLater = 0);
  void MouseUp(glm::vec2 position, int button = 0, int framesLater = 0);
  // A press of a key already held, or a release of one not held, changes nothing.
  void KeyDown(Key key, int framesLater = 0);
  void KeyUp(Key key, int framesLater = 0);

  // A whole touch: begins at `from` in the next snapshot, moves in a straight line to
  // `to` over the following `moveFrames` snapshots, then (release) ends there in the
  // snapshot after. Returns the number of snapshots it spans.
  int Drag(int fingerId, glm::vec2 from, glm::vec2 to, int moveFrames, bool release = true);

  bool Empty() const { return _events.empty(); }
  void Clear() { _events.clear(); }

  // The input step: events due by now, in the order queued.
  struct Event {
    enum class Kind { TouchBegin, TouchMove, TouchEnd, TouchCancel, MouseDown, MouseMove, MouseUp, KeyDown, KeyUp };
    Kind kind;
    int id;  // finger id, mouse button or key
    glm::vec2 position;
    std::uint64_t dueStep;  // input step counter at which it applies
  };
  std::vector<Event>& events() { return _events; }
  std::uint64_t step() const { return _step; }
  void SetStep(std::uint64_t step) { _step = step; }

 private:
  void Push(Event::Kind kind, int id, glm::vec2 position, int framesLater);
  std::vector<Event> _events;
  std::uint64_t _step = 0;  // input steps run so far
};

namespace Input {

// The mouse's pointer id; finger ids are >= 0.
inline constexpr int kMousePointerId = -1;

// The current engine's snapshot.
const std::vector<Touch>& touches();
int touchCount();
Touch GetTouch(int index);  // index into touches(); a default touch when out of range

bool GetMouseButtonDown(int button);  // pressed in this snapshot
bool GetMouseButton(int button);      // held
bool GetMouseButtonUp(int button);    // released in this snapshot
glm::vec2 mousePosition();            // pixels
// The primary button's latest press: where, when (game clock) and its gesture number
// (as Touch::gesture; 0 before the first press).
glm::vec2 mousePressPosition();
double mousePressTime();
std::uint64_t mousePressGesture();

bool GetKeyDown(Key key);  // pressed in this snapshot
bool GetKey(Key key);      // held
bool GetKeyUp(Key key);    // released in this snapshot

// Takes a pointer for `owner` until its gesture ends. True when `owner` holds it
// afterwards; false when another owner already does, when `owner` is null, or when the
// pointer is not in this snapshot (no such finger; the mouse's primary button neither
// held nor released in it).
bool TakePointer(int pointerId, const void* owner);
bool IsPointerTaken(int pointerId);
const void* PointerOwner(int pointerId);  // null when free

// Whether more than one finger is reported (engine setting); off keeps the first only.
bool multiTouchEnabled();
void SetMultiTouchEnabled(bool enabled);

// The current engine's feed, read by its input step.
InputFeed& Feed();

}  // namespace Input
}  // namespace platform
