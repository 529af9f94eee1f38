/*
 * Turns pointer events into state, and state into a sprite or an event. Presses are counted
 * whether or not the object is interactable, so downs and ups stay paired; interactability is
 * asked afresh at each event.
 */
#include "platform/ui/selectable.h"

#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace platform {

void Selectable::SetInteractable(bool value) {
  _interactable = value;
  RefreshLook();
}

bool Selectable::IsInteractable() const {
  return _interactable && isActiveAndEnabled() && GroupsInteractable(gameObject());
}

Image* Selectable::targetGraphic() const {
  if (Image* set = _targetGraphic.get()) return set;
  return gameObject().GetComponent<Image>();
}

void Selectable::OnPointerDown(const PointerEventData&) {
  ++_pressCount;
  RefreshLook();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  if (_pressCount > 0) --_pressCount;
  RefreshLook();
}

// Forgets held pointers. An up event that still arrives afterwards finds zero, and the check in
// OnPointerUp keeps the count from going negative.
void Selectable::OnDisable() {
  _pressCount = 0;
  RefreshLook();
}

void Selectable::RefreshLook() {
  if (_transition != Transition::SpriteSwap) return;
  Image* image = targetGraphic();
  if (!image) return;
  // The look follows the flag and the groups, not whether the object is shown.
  if (!_interactable || !GroupsInteractable(gameObject())) {
    image->SetOverrideSprite(_disabledSprite);
  } else if (IsPressed()) {
    image->SetOverrideSprite(_pressedSprite);
  } else {
    image->SetOverrideSprite("");
  }
}

void Button::OnPointerDown(const PointerEventData& eventData) {
  // The base call comes first, so listeners already see IsPressed() as true.
  Selectable::OnPointerDown(eventData);
  if (IsInteractable()) onPointerDown.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

// The flag and the check mark change before the event, so listeners see the new state. A listener
// that sets the same value again stops at the first line.
void Toggle::SetIsOn(bool value) {
  if (_isOn == value) return;
  _isOn = value;
  applyGraphic();
  onValueChanged.Invoke(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  _isOn = value;
  applyGraphic();
}

void Toggle::SetGraphic(GameObject* checkMark) {
  _graphic = checkMark;
  applyGraphic();
}

void Toggle::applyGraphic() {
  if (GameObject* g = _graphic.get()) g->SetActive(_isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!_isOn);
}

}  // namespace platform
