// The UI input dispatcher: turns the frame's touches and mouse into pointer events on
// UI objects.
//
// Timing. The current event system dispatches in the frame's input step, right after
// the input snapshot is built and before any Update, so what it takes is gone before
// gameplay looks at the touches.
//
// Per pointer (each finger by its id; the mouse's left button as
// Input::kMousePointerId):
//   press    the topmost raycast target under the pointer (see ui_system.h for the
//            order) is hit. The pointer is taken for the event system
//            (Input::TakePointer) whenever a target is hit, handler or not: a touch on a
//            shield reaches neither what lies beneath nor the swipe detector. The press
//            goes to the nearest object, from the hit up the tree, with a pointer-down
//            handler (every such component on it is called); that object, or the nearest
//            with a click handler when nothing handles the press, becomes the press
//            target.
//   release  pointer-up goes to the press target; a click follows when the nearest
//            click handler above the topmost target under the release point is the
//            press target. A canceled touch gets pointer-up only.
// Handlers run synchronously, in the order the components were added on the object.
//
// An event system disabled during a press ends it: pointer-up to the press target, no
// click. One event system is current at a time: the first enabled one (a scene normally has
// exactly one). Without an enabled one, touches reach no UI.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"

namespace platform {

class Graphic;

struct PointerEventData {
  int pointerId = 0;                 // finger id, or Input::kMousePointerId
  glm::vec2 position{0.0f};          // pixels
  glm::vec2 pressPosition{0.0f};     // where it went down, pixels
  GameObject* pointerPress = nullptr;      // the press target
  GameObject* rawPointerPress = nullptr;   // the object whose graphic was hit on press
  GameObject* pointerCurrent = nullptr;    // the object hit under the pointer now
};

// Components that want pointer events implement these.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

// The object at or above `object` that has an enabled component implementing
// Handler, or none.
template <typename Handler>
GameObject* FindEventHandler(GameObject* object) {
  for (GameObject* o = object; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (c->enabled() && dynamic_cast<Handler*>(c.get())) return o;
    }
  }
  return nullptr;
}

class EventSystem : public Component {
 public:
  // The event system that dispatches, or none.
  static EventSystem* current();

  // Raycast targets under a screen point, topmost first.
  static std::vector<Graphic*> RaycastAll(const glm::vec2& screenPoint);

  // The press a pointer holds on a UI object right now, or none.
  const PointerEventData* PressOf(int pointerId) const;

  void OnEnable() override;
  void OnDisable() override;

  // One dispatch pass over the current input snapshot (the input step calls it).
  void Process();

 private:
  struct Press {
    PointerEventData data;
    ObjectRef<GameObject> target;  // press target (may be empty: a blocking hit)
  };
  void PointerDown(int pointerId, const glm::vec2& position);
  void PointerUp(int pointerId, const glm::vec2& position, bool canceled);
  std::vector<Press> _presses;
};

}  // namespace platform
