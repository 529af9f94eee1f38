// A caption wrapper with a string value, over the text component it shows it in.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"

namespace UI {

class XText : public platform::Component {
 public:
  // The text component on the same object is used when none is given.
  XText() = default;
  explicit XText(platform::Text* text) : _text(text) {}

  // A screen without its text component is assembled wrongly: std::invalid_argument.
  void Awake() override;

  const std::string& Value() const { return _value; }
  // Stores it and shows it at once.
  void SetValue(std::string value);
  const glm::vec4& Color() const;
  void SetColor(const glm::vec4& color);
  // The text component itself.
  platform::Text* Text() const { return _text.get(); }

 private:
  platform::ObjectRef<platform::Text> _text;
  std::string _value;
};

}  // namespace UI
