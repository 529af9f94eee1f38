/*
 * Fills the popup from the data it is opened with in OnActive, which also picks the one button to
 * show. OnShown connects both buttons to the same closing handler and OnHidden disconnects them,
 * so handlers do not pile up when the popup is shown again.
 */
#include "screens/message_box.h"

#include "app/constants.h"
#include "platform/core/log.h"
#include "screens/framework/scene_manager.h"
#include "ui/x_button.h"
#include "ui/x_text.h"

namespace Scenes::Popups {

MessageBox::MessageBox() : _onClose([](UI::XButton&) { ZZ::SceneManager::Close(true); }) {}

std::string MessageBox::SceneName() const { return C::Scenes::Popups::MessageBox; }

void MessageBox::OnActive(ZZ::DataPtr data) {
  _data = std::dynamic_pointer_cast<MessageBoxData>(data);
  if (!_data) {
    platform::Log::Error("MessageBox opened without a MessageBoxData");
    _data = std::make_shared<MessageBoxData>();
  }
  Title->SetValue(_data->Title);
  Msg->SetValue(_data->Message);
  CloseBt->gameObject().SetActive(!_data->UseOkButton);
  OKBt->gameObject().SetActive(_data->UseOkButton);
}

void MessageBox::OnShown() {
  CloseBt->OnClicked += _onClose;
  OKBt->OnClicked += _onClose;
}

// Drops all listeners on both buttons, including those added from elsewhere.
void MessageBox::OnHidden() {
  CloseBt->RemoveAllListeners();
  OKBt->RemoveAllListeners();
}

}  // namespace Scenes::Popups
