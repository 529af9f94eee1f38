// Buttons and toggles: UI objects that answer pointer events when interactable.
//
// A selectable is interactable when its own flag is set and every canvas group above
// it is interactable. Its look follows its state through its target graphic (an Image,
// by default the one on its own object) when the transition is SpriteSwap: the pressed
// sprite while a pointer holds it, the disabled sprite while not interactable (as the
// image's override sprite; an empty one leaves the image's own sprite). Looks are
// refreshed when the state changes and in each layout step.
#pragma once

#include <string>

#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/ui/event_system.h"

namespace platform {

class Image;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  enum class Transition { None, SpriteSwap };

  bool interactable() const { return _interactable; }
  void SetInteractable(bool value);
  // Its own flag and every canvas group above it, and active and enabled.
  bool IsInteractable() const;

  Transition transition() const { return _transition; }
  void SetTransition(Transition t) { _transition = t; }
  const std::string& pressedSprite() const { return _pressedSprite; }
  const std::string& disabledSprite() const { return _disabledSprite; }
  void SetPressedSprite(std::string sprite) { _pressedSprite = std::move(sprite); }
  void SetDisabledSprite(std::string sprite) { _disabledSprite = std::move(sprite); }

  // The image whose look follows the state; its own object's Image unless set.
  Image* targetGraphic() const;
  void SetTargetGraphic(Image* image) { _targetGraphic = image; }

  // A pointer is holding it.
  bool IsPressed() const { return _pressCount > 0; }

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;
  void OnDisable() override;

  // Applies the look of the current state to the target graphic.
  void RefreshLook();

 private:
  bool _interactable = true;
  Transition _transition = Transition::None;
  std::string _pressedSprite;
  std::string _disabledSprite;
  ObjectRef<Image> _targetGraphic;
  int _pressCount = 0;
};

// Raises onPointerDown on a press and onClick on a click, while interactable.
class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;
  Event<> onPointerDown;

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerClick(const PointerEventData& eventData) override;
};

// An on/off switch. A click while interactable flips it; every change of isOn, by
// click or by SetIsOn, raises onValueChanged with the new state. The graphic (the
// check mark), when set, is active exactly while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Event<bool> onValueChanged;

  bool isOn() const { return _isOn; }
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);

  GameObject* graphic() const { return _graphic.get(); }
  void SetGraphic(GameObject* checkMark);

  void OnPointerClick(const PointerEventData& eventData) override;

 private:
  void applyGraphic();
  bool _isOn = false;
  ObjectRef<GameObject> _graphic;
};

}  // namespace platform
