// The two end-of-level panels: level completed (next level) and game over (replay).
// Each fades in, pulses its "tap to ..." prompt and answers its button once:
//
//   hidden (alpha 0, inactive) --Show--> fading in --faded in--> pulsing, button live
//   --first press--> button dead, fading out --faded out--> hidden, callback
//
// The button's handler is added only when the fade-in has completed and removed at
// the first press, so a press during the fade-in does nothing and one press gives
// exactly one callback.
#pragma once

#include <functional>
#include <string>

#include "platform/core/game_object.h"
#include "platform/tween/tween.h"

namespace platform {
class CanvasGroup;
}

namespace UI {
class XButton;
class XText;
}  // namespace UI

namespace Gameplay {

class EndPanel : public platform::Component {
 public:
  struct Parts {
    platform::CanvasGroup* canvasGroup = nullptr;  // the panel's root
    UI::XButton* button = nullptr;
    UI::XText* textTap = nullptr;  // the pulsing prompt
  };

  EndPanel() = default;
  explicit EndPanel(Parts parts);

  void Init() { reset(); }

  // Read-outs for the screen and tests.
  platform::CanvasGroup* CanvasGroup() const { return _canvasGroup.get(); }
  UI::XButton* Button() const { return _button.get(); }
  UI::XText* TextTap() const { return _textTap.get(); }
  const platform::Tween& Pulse() const { return _pulse; }

 protected:
  // Activates the panel and fades it in; then pulses and hooks the button.
  void show();
  // The callback of this panel, run after it has faded out.
  virtual void finished() = 0;

 private:
  void reset();
  void hide();
  void onShown();

  platform::ObjectRef<platform::CanvasGroup> _canvasGroup;
  platform::ObjectRef<UI::XButton> _button;
  platform::ObjectRef<UI::XText> _textTap;
  platform::Tween _pulse;
};

// "LEVEL n COMPLETED!!" with a button to the next level.
class GameComplete : public EndPanel {
 public:
  GameComplete() = default;
  GameComplete(Parts parts, UI::XText* textComplete) : EndPanel(parts), _textComplete(textComplete) {}

  std::function<void()> OnNextLevel;

  void Show(int level);
  UI::XText* TextComplete() const { return _textComplete.get(); }

  static std::string CompletedText(int level);

 protected:
  void finished() override;

 private:
  platform::ObjectRef<UI::XText> _textComplete;
};

// A button to play the level again.
class GameOver : public EndPanel {
 public:
  using EndPanel::EndPanel;

  std::function<void()> OnReplay;

  void Show() { show(); }

 protected:
  void finished() override;
};

}  // namespace Gameplay
