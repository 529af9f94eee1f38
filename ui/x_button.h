// A button wrapper for screens: click and disabled-click events, an enabled state shown
// by a sprite swap (when both looks are given) or by the button's interactivity, an
// optional caption and colour, and a click sound on press.
//
// Place it on the object of the button's image, beside the platform Button when there
// is one. Pointer events come through the event system: a press plays the sound (when
// enabled and the sound is on), a click raises OnClicked while enabled and
// OnDisableClicked while not.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "ui/listener_list.h"

namespace UI {

class XButton : public platform::Component, public platform::IPointerDownHandler, public platform::IPointerClickHandler {
 public:
  static constexpr const char* kDefaultAudioId = "button_click";

  // What the scene wires in; every part may be left empty.
  struct Parts {
    platform::Image* image = nullptr;    // receives Color
    std::string audioId;                 // empty: kDefaultAudioId
    bool soundEnable = true;
    platform::Button* button = nullptr;  // shows the enabled state
    platform::Text* text = nullptr;      // receives Text
    std::string spriteNormal;            // enabled look (with spriteDisable)
    std::string spriteDisable;           // disabled look
  };

  XButton() = default;
  explicit XButton(Parts parts);

  // Handlers take the button that was clicked.
  ListenerList<XButton&> OnClicked;
  ListenerList<XButton&> OnDisableClicked;
  void RemoveAllListeners();

  bool Enable() const { return _isEnable; }
  void SetEnable(bool value);
  void SetColor(const glm::vec4& color);
  const std::string& Text() const { return _text; }
  void SetText(std::string value);
  bool IsSoundEnable() const { return _isSoundEnable; }
  void SetSoundEnable(bool value) { _isSoundEnable = value; }
  // The sound a press plays.
  const std::string& AudioId() const;

  platform::Button* button() const { return _optButton.get(); }

  void OnPointerDown(const platform::PointerEventData& eventData) override;
  void OnPointerClick(const platform::PointerEventData& eventData) override;

 private:
  platform::ObjectRef<platform::Image> _optImage;
  std::string _optAudioId;
  bool _isSoundEnable = true;
  platform::ObjectRef<platform::Button> _optButton;
  platform::ObjectRef<platform::Text> _optText;
  std::string _optSpriteNormal;
  std::string _optSpriteDisable;
  bool _isEnable = true;
  std::string _text;
};

}  // namespace UI
