// An on/off switch wrapper: a change event and on/off icon sprites over a platform
// Toggle. A tap reaches the handlers once, through the toggle's value-changed event.
// Writing IsOn sets the toggle (which reports the change) and then reports it itself,
// so handlers hear a written change twice; write IsOn with EnableEvent(false) to set
// the state quietly.
#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "ui/listener_list.h"

namespace UI {

class XToggle : public platform::Component {
 public:
  struct Parts {
    platform::Toggle* toggle = nullptr;  // required; the Toggle on the same object when empty
    platform::Image* image = nullptr;    // receives Color
    platform::Image* icon = nullptr;     // shows the state
    std::string spriteOn;                // icon sprite while on; the icon is hidden without one
    std::string spriteOff;               // likewise while off
    // Image colours by state, so an off switch reads as off at a glance; both unset
    // leaves the colour to SetColor.
    std::optional<glm::vec4> colorOn;
    std::optional<glm::vec4> colorOff;
  };
  // Handlers take (isOn, the toggle).
  using ChangeHandler = std::function<void(bool, XToggle&)>;

  XToggle() = default;
  explicit XToggle(Parts parts);

  // Hooks itself to the toggle and takes its state; a missing toggle is an assembly
  // error (std::invalid_argument).
  void Awake() override;
  void OnDestroy() override;

  ListenerList<bool, XToggle&> OnChange;
  void RemoveAllListeners() { OnChange.RemoveAll(); }

  bool IsOn() const { return _isOn; }
  // A different value: stored, the toggle set, then reported. The current one: nothing.
  void SetIsOn(bool value);
  void EnableEvent(bool active) { _enableEvent = active; }
  void SetColor(const glm::vec4& color);

  platform::Toggle* toggle() const { return _toggle.get(); }

 private:
  void onChange(bool isOn);
  void setSprite();

  platform::ObjectRef<platform::Image> _optImage;
  platform::ObjectRef<platform::Toggle> _toggle;
  platform::ObjectRef<platform::Image> _icon;
  std::string _spriteOn;
  std::string _spriteOff;
  std::optional<glm::vec4> _colorOn;
  std::optional<glm::vec4> _colorOff;
  bool _isOn = false;
  bool _enableEvent = true;
  platform::Event<bool>::Id _hook = 0;
};

}  // namespace UI
