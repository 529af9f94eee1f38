// The input snapshot of a frame: touches and the mouse as they stood when the frame's
// input step (FrameStep::Input, step 3) ran. Front ends and tests do not write the
// snapshot; they queue events on the feed, and each input step turns the queue into
// the next snapshot.
//
// Touch phases. A touch is Began in the snapshot where it first appears, Moved in one
// where it changed position, Stationary in one where it did not, Ended or Canceled in
// the one where it was lifted, and is gone from the snapshot after that. Every touch is
// seen Began at least once: an end queued in the same frame as its begin waits for the
// next snapshot (as does a mouse release queued with its press). Mouse down and up
// flags last exactly one snapshot. Positions are pixels, origin bottom-left, y up.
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
};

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

  // A whole touch: begins at `from` in the next snapshot, moves in a straight line to
  // `to` over the following `moveFrames` snapshots, then (release) ends there in the
  // snapshot after. Returns the number of snapshots it spans.
  int Drag(int fingerId, glm::vec2 from, glm::vec2 to, int moveFrames, bool release = true);

  bool Empty() const { return _events.empty(); }
  void Clear() { _events.clear(); }

  // The input step: events due by now, in the order queued.
  struct Event {
    enum class Kind { TouchBegin, TouchMove, TouchEnd, TouchCancel, MouseDown, MouseMove, MouseUp };
    Kind kind;
    int id;  // finger id, or mouse button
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

// The current engine's snapshot.
const std::vector<Touch>& touches();
int touchCount();
Touch GetTouch(int index);  // index into touches(); a default touch when out of range

bool GetMouseButtonDown(int button);  // pressed in this snapshot
bool GetMouseButton(int button);      // held
bool GetMouseButtonUp(int button);    // released in this snapshot
glm::vec2 mousePosition();            // pixels

// Whether more than one finger is reported (engine setting); off keeps the first only.
bool multiTouchEnabled();
void SetMultiTouchEnabled(bool enabled);

// The current engine's feed. Using the input layer registers its step on the engine.
InputFeed& Feed();

}  // namespace Input
}  // namespace platform
