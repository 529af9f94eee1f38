/*
 * Finds the UI object under a pointer and calls its handlers. Process reads the input snapshot and
 * passes presses to PointerDown and releases to PointerUp, which share _presses: a press stored by
 * the first is what allows the second to act. Handlers may disable this system or destroy objects,
 * so the code hands them copies of the event data and checks its targets again between calls.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_registry.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {

// Calls every active, enabled component of `object` that implements Handler.
template <typename Handler, typename Call>
void Execute(GameObject* object, Call call) {
  // The starting count keeps components added by a handler out of this round; `alive` stops the
  // loop once a handler destroys the object.
  if (!object) return;
  ObjectRef<GameObject> alive(object);
  const std::size_t count = object->components().size();
  for (std::size_t i = 0; i < count && alive && i < object->components().size(); ++i) {
    Component* c = object->components()[i].get();
    if (!c->isActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<Handler*>(c)) call(*h);
  }
}

GameObject* TopHit(const glm::vec2& p) {
  const auto hits = EventSystem::RaycastAll(p);
  return hits.empty() ? nullptr : &hits.front()->gameObject();
}

}  // namespace

EventSystem* EventSystem::current() {
  for (const auto& ref : CurrentUiRegistry().eventSystems) {
    if (EventSystem* es = ref.get(); es && es->isActiveAndEnabled()) return es;
  }
  return nullptr;
}

std::vector<Graphic*> EventSystem::RaycastAll(const glm::vec2& p) {
  std::vector<Graphic*> all = UiSystem::GraphicsInDrawOrder();
  std::vector<Graphic*> hits;
  // Draw order puts the topmost graphic last, so walking backwards lists it first.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if ((*it)->HitTest(p)) hits.push_back(*it);
  }
  return hits;
}

const PointerEventData* EventSystem::PressOf(int pointerId) const {
  for (const Press& p : _presses) {
    if (p.data.pointerId == pointerId) return &p.data;
  }
  return nullptr;
}

void EventSystem::OnEnable() { CurrentUiRegistry().eventSystems.push_back(this); }

void EventSystem::OnDisable() {
  auto& list = CurrentUiRegistry().eventSystems;
  // References to destroyed systems are dropped along with this one.
  list.erase(std::remove_if(list.begin(), list.end(),
                            [this](const ObjectRef<EventSystem>& r) { return !r.IsAlive() || r.get() == this; }),
             list.end());
  // Presses in flight end without a click; their targets hear the release, so no
  // button stays pressed.
  const std::vector<Press> presses = std::move(_presses);
  // The presses leave the member before any handler runs, so PressOf finds none of them during the
  // calls.
  _presses.clear();
  for (const Press& p : presses) {
    GameObject* target = p.target.get();
    if (!target) continue;
    const PointerEventData data = p.data;
    Execute<IPointerUpHandler>(target, [&data](IPointerUpHandler& h) { h.OnPointerUp(data); });
  }
}

void EventSystem::Process() {
  // Layout runs at most once per pass, and not at all when no pointer went down or up.
  bool layoutDone = false;
  const auto layout = [&layoutDone] {
    // Hit what the tree looks like now, changes since the last layout step included.
    if (!layoutDone) UiSystem::LayoutNow();
    layoutDone = true;
  };
  // A copy, so the list being walked stays the same while handlers run.
  const std::vector<Touch> touches = Input::touches();
  for (const Touch& t : touches) {
    if (t.phase == TouchPhase::Began) {
      layout();
      PointerDown(t.fingerId, t.position);
    } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      layout();
      PointerUp(t.fingerId, t.position, t.phase == TouchPhase::Canceled);
    }
  }
  if (Input::GetMouseButtonDown(0)) {
    layout();
    PointerDown(Input::kMousePointerId, Input::mousePosition());
  } else if (Input::GetMouseButtonUp(0)) {
    layout();
    PointerUp(Input::kMousePointerId, Input::mousePosition(), false);
  }
}

void EventSystem::PointerDown(int pointerId, const glm::vec2& position) {
  // A press still held under the same id is replaced without a pointer-up, which keeps one press
  // per pointer.
  _presses.erase(std::remove_if(_presses.begin(), _presses.end(),
                                [pointerId](const Press& p) { return p.data.pointerId == pointerId; }),
                 _presses.end());
  // A pointer owned by someone else is left alone; one this system already owns may press again.
  if (Input::IsPointerTaken(pointerId) && Input::PointerOwner(pointerId) != this) return;
  GameObject* hit = TopHit(position);
  if (!hit) return;
  Input::TakePointer(pointerId, this);

  Press press;
  press.data.pointerId = pointerId;
  press.data.position = position;
  press.data.pressPosition = position;
  press.data.rawPointerPress = hit;
  press.data.pointerCurrent = hit;
  GameObject* target = FindEventHandler<IPointerDownHandler>(hit);
  // The click handler is only a fallback: it becomes the target, but no pointer-down is sent to
  // it.
  press.data.pointerPress = target ? target : FindEventHandler<IPointerClickHandler>(hit);
  press.target = press.data.pointerPress;
  // Stored before the handler runs, so PressOf already reports it there and disabling the system
  // from the handler still sends the pointer-up.
  _presses.push_back(press);

  const PointerEventData data = press.data;
  if (target) Execute<IPointerDownHandler>(target, [&data](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::PointerUp(int pointerId, const glm::vec2& position, bool canceled) {
  auto it = std::find_if(_presses.begin(), _presses.end(),
                         [pointerId](const Press& p) { return p.data.pointerId == pointerId; });
  if (it == _presses.end()) return;
  // Copied and erased first, so the press is already gone for handlers that ask PressOf or disable
  // the system.
  Press press = *it;
  _presses.erase(it);
  GameObject* target = press.target.get();
  if (!target) return;

  PointerEventData data = press.data;
  data.position = position;
  data.pointerCurrent = canceled ? nullptr : TopHit(position);
  data.pointerPress = target;
  Execute<IPointerUpHandler>(target, [&data](IPointerUpHandler& h) { h.OnPointerUp(data); });
  // The pointer-up handler may have destroyed the target, so the reference is checked again before
  // the click.
  if (canceled || !press.target) return;
  // Pressing a button and releasing over its label still clicks, as the climb from the label
  // reaches the button, provided the label has no click handler itself. Releasing over empty space
  // finds null and does not.
  if (FindEventHandler<IPointerClickHandler>(data.pointerCurrent) != target) return;
  Execute<IPointerClickHandler>(target, [&data](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

}  // namespace platform
