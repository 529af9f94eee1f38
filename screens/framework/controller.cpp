#include "screens/framework/controller.h"

#include "screens/framework/scene_animation.h"
#include "screens/framework/scene_manager.h"

namespace ZZ {

void Controller::OnActive(DataPtr) {}
void Controller::OnFocus(bool) {}
void Controller::OnShown() {}
void Controller::OnHidden() {}
void Controller::OnKeyBack() {
  // Back closes a popup or a view on top; a full scene has nothing of its own to close.
  switch (_sceneData.SceneType) {
    case SceneType::POPUP:
    case SceneType::VIEW:
    case SceneType::VIEW_FULL_SCREEN:
      SceneManager::Close(true);
      break;
    default:
      break;
  }
}
void Controller::OnAnySceneLoaded(Controller*) {}
void Controller::OnAnySceneActivated(Controller*) {}

void Controller::Show(bool hasAnimation) {
  if (Animation) {
    Animation->Show(hasAnimation);
  } else {
    SceneManager::OnShown(this);
  }
}

void Controller::Hide(bool hasAnimation) {
  if (Animation) {
    Animation->Hide(hasAnimation);
  } else {
    SceneManager::OnHidden(this);
  }
}

void Controller::HideBeforeShowing() {
  if (Animation) Animation->HideBeforeShowing();
}

}  // namespace ZZ
