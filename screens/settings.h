// The settings popup: a close button, one toggle for sound and music together and one
// for vibration. Opened by the gameplay screen as a view with animation. It reads the
// switches before its handlers are attached, so opening it never writes a setting;
// only a change of a toggle by the player does.
#pragma once

#include <string>

#include "screens/framework/controller.h"

namespace UI {
class XButton;
class XToggle;
}  // namespace UI

namespace Scenes::Popups {

class Settings : public ZZ::Controller {
 public:
  UI::XButton* CloseBtn = nullptr;
  UI::XToggle* SoundBtn = nullptr;
  UI::XToggle* HapticBtn = nullptr;

  std::string SceneName() const override;
  void OnActive(ZZ::DataPtr data) override;
  void OnShown() override;
  void OnHidden() override;

 private:
  void updateUI();
  void onSoundChanged(bool isOn, UI::XToggle& target);
  void onTapticChanged(bool isOn, UI::XToggle& target);
  void onClose();
};

}  // namespace Scenes::Popups
