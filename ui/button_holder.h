// A button that slides in from a hidden place, wiggles while it is offered, fires once
// and slides out on request (the skip button of the gameplay screen).
//
// Parked (not enabled, at the hidden place) -> Show(): enabled, slides in over 0.5 s,
// then wiggles for half a second once a second -> a click raises OnClicked once and
// disables it where it stands (the wiggle ends after its cycle) -> Hide(): slides back.
// A click while not enabled does nothing. The two places are the local positions of
// two marker rectangles beside the button.
#pragma once

#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"
#include "ui/x_button.h"

namespace UI {

class ButtonHolder : public platform::Component {
 public:
  static constexpr float kSlideSeconds = 0.5f;

  struct Parts {
    XButton* actionButton = nullptr;
    platform::RectTransform* hidePosition = nullptr;
    platform::RectTransform* showPosition = nullptr;
  };

  ButtonHolder() = default;
  explicit ButtonHolder(Parts parts);

  platform::Event<> OnClicked;
  XButton* ActionButton() const { return _actionButton.get(); }

  bool IsEnable() const { return _isEnable; }
  void Setup() { Reset(); }
  // Not enabled, at the hidden place at once.
  void Reset();
  // Hooks the click on the action button.
  void Init();
  void OnSceneHidden();
  void Show();
  void Hide();
  // The click, as the action button's handler runs it.
  void click();

  // The running wiggle (tests).
  const platform::Sequence& wiggleSequence() const { return _seq; }

 private:
  void hide();
  void moveTo(platform::RectTransform* place, bool thenWiggle);
  void wiggle();

  platform::ObjectRef<XButton> _actionButton;
  platform::ObjectRef<platform::RectTransform> _hidePosition;
  platform::ObjectRef<platform::RectTransform> _showPosition;
  bool _isEnable = false;
  platform::Sequence _seq;
  platform::Tween _move;
};

}  // namespace UI
