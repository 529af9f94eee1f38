/*
 * Passes state on to whichever image, button and caption were wired in, and turns pointer events
 * into a sound or listener calls. The flag set by SetEnable decides both the look and which event
 * a click raises. Each wired part is tested before use, so clicks still work without them.
 */
#include "ui/x_button.h"

#include "app/g.h"
#include "audio/audio_player.h"

namespace UI {

XButton::XButton(Parts parts)
    : _optImage(parts.image),
      _optAudioId(std::move(parts.audioId)),
      _isSoundEnable(parts.soundEnable),
      _optButton(parts.button),
      _optText(parts.text),
      _optSpriteNormal(std::move(parts.spriteNormal)),
      _optSpriteDisable(std::move(parts.spriteDisable)) {}

void XButton::RemoveAllListeners() {
  OnClicked.RemoveAll();
  OnDisableClicked.RemoveAll();
}

// The flag is stored before the button check, so it routes clicks even without a platform Button.
// With both sprites given, interactivity is left untouched.
void XButton::SetEnable(bool value) {
  _isEnable = value;
  platform::Button* b = _optButton.get();
  if (!b) return;
  if (!_optSpriteNormal.empty() && !_optSpriteDisable.empty()) {
    if (platform::Image* image = b->targetGraphic()) image->SetSprite(value ? _optSpriteNormal : _optSpriteDisable);
  } else {
    b->SetInteractable(value);
  }
}

void XButton::SetColor(const glm::vec4& color) {
  if (platform::Image* image = _optImage.get()) image->SetColor(color);
}

void XButton::SetText(std::string value) {
  _text = std::move(value);
  if (platform::Text* t = _optText.get()) t->SetText(_text);
}

const std::string& XButton::AudioId() const {
  // Static because a reference is returned; a local string would be gone by then.
  static const std::string fallback = kDefaultAudioId;
  return _optAudioId.empty() ? fallback : _optAudioId;
}

void XButton::OnPointerDown(const platform::PointerEventData&) {
  if (!_isEnable || !_isSoundEnable) return;
  // Screens built without the audio service (tests, tools) press silently.
  if (G::HasAudioPlayer()) G::AudioPlayer().PlaySound(AudioId());
}

void XButton::OnPointerClick(const platform::PointerEventData&) {
  if (_isEnable) {
    OnClicked.Invoke(*this);
  } else {
    OnDisableClicked.Invoke(*this);
  }
}

}  // namespace UI
