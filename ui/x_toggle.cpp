/*
 * Keeps a copy of a platform Toggle's state and redraws an image and icon from it. Awake has to
 * come first, since it finds the toggle and hooks its event. From then on taps and SetIsOn meet in
 * onChange, which redraws before it notifies.
 */
#include "ui/x_toggle.h"

#include <stdexcept>

namespace UI {

XToggle::XToggle(Parts parts)
    : _optImage(parts.image),
      _toggle(parts.toggle),
      _icon(parts.icon),
      _spriteOn(std::move(parts.spriteOn)),
      _spriteOff(std::move(parts.spriteOff)),
      _colorOn(parts.colorOn),
      _colorOff(parts.colorOff) {}

void XToggle::Awake() {
  if (!_toggle) _toggle = gameObject().GetComponent<platform::Toggle>();
  platform::Toggle* t = _toggle.get();
  if (!t) throw std::invalid_argument("toggle");
  _hook = t->onValueChanged.Add([this](bool isOn) { onChange(isOn); });
  _isOn = t->isOn();
  setSprite();
}

void XToggle::OnDestroy() {
  // The hooked lambda holds `this`, so it must not outlive the component.
  if (platform::Toggle* t = _toggle.get()) t->onValueChanged.Remove(_hook);
}

void XToggle::SetIsOn(bool value) {
  if (value == _isOn) return;
  _isOn = value;
  if (platform::Toggle* t = _toggle.get()) t->SetIsOn(value);
  onChange(_isOn);
}

void XToggle::SetColor(const glm::vec4& color) {
  if (platform::Image* image = _optImage.get()) image->SetColor(color);
}

void XToggle::onChange(bool isOn) {
  _isOn = isOn;
  setSprite();
  if (OnChange.HasHandlers() && _enableEvent) OnChange.Invoke(_isOn, *this);
}

// A state without its own colour keeps the last one: with only colorOn set, switching off leaves
// the image in colorOn.
void XToggle::setSprite() {
  const std::optional<glm::vec4>& color = _isOn ? _colorOn : _colorOff;
  if (platform::Image* image = _optImage.get(); image && color) image->SetColor(*color);
  platform::Image* icon = _icon.get();
  if (!icon) return;
  const std::string& sprite = _isOn ? _spriteOn : _spriteOff;
  if (!sprite.empty()) icon->SetSprite(sprite);
  icon->gameObject().SetActive(!sprite.empty());
}

}  // namespace UI
