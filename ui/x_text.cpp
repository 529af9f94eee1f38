/*
 * Keeps a string and passes it, like the colour, to a text component given or found in Awake.
 */
#include "ui/x_text.h"

#include <stdexcept>

namespace UI {

void XText::Awake() {
  if (!_text) _text = gameObject().GetComponent<platform::Text>();
  if (!_text) throw std::invalid_argument("text");
}

void XText::SetValue(std::string value) {
  _value = std::move(value);
  if (platform::Text* t = _text.get()) t->SetText(_value);
}

const glm::vec4& XText::Color() const {
  // Returned when there is no text component; static so the reference stays valid.
  static const glm::vec4 none(0.0f);
  const platform::Text* t = _text.get();
  return t ? t->color() : none;
}

void XText::SetColor(const glm::vec4& color) {
  if (platform::Text* t = _text.get()) t->SetColor(color);
}

}  // namespace UI
