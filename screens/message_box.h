// A message popup: a title, a message and either a close button or an OK button; either
// closes it with animation. Open it with
//   SceneManager::View("MessageBox", false, true, data)
// where data is a new MessageBoxData; set data->OnHidden to hear when it has gone.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "screens/framework/controller.h"
#include "screens/framework/scene_data.h"

namespace UI {
class XButton;
class XText;
}  // namespace UI

namespace Scenes::Popups {

class MessageBoxData : public ZZ::Data {
 public:
  MessageBoxData() = default;
  MessageBoxData(std::string title, std::string message, bool useOkButton = false)
      : Title(std::move(title)), Message(std::move(message)), UseOkButton(useOkButton) {}

  std::string Title;
  std::string Message;
  bool UseOkButton = false;  // the OK button instead of the close button
};

class MessageBox : public ZZ::Controller {
 public:
  UI::XButton* CloseBt = nullptr;
  UI::XButton* OKBt = nullptr;
  UI::XText* Msg = nullptr;
  UI::XText* Title = nullptr;

  MessageBox();
  std::string SceneName() const override;
  // Shows the data's title, message and button. Callers pass a MessageBoxData; any other
  // data (or none) is logged and shows an empty box with the close button.
  void OnActive(ZZ::DataPtr data) override;
  void OnShown() override;
  void OnHidden() override;

  const std::shared_ptr<MessageBoxData>& data() const { return _data; }

 private:
  std::shared_ptr<MessageBoxData> _data;
  std::function<void(UI::XButton&)> _onClose;  // made once, shared by every showing
};

}  // namespace Scenes::Popups
