// The component beside every screen's controller. It announces the controller to the
// scene manager when the scene's objects wake, delays animated shows and hides by four
// frames, raises the shown and hidden notifications with the screen's Data callbacks
// and the two global events, orders the screen's canvases, gives them the UI camera,
// builds popup shields and looks after the scene's UI input dispatcher (event system).
//
// A screen's scene is assembled under an inactive root and the supporter wakes last
// (see screen_scene.h), so every other component of the screen is awake when the
// supporter announces the controller.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "screens/framework/scene_data.h"

namespace platform {
class Camera;
class Canvas;
class EventSystem;
}  // namespace platform

namespace ZZ {

class Controller;

class ControllerSupporter : public platform::Component {
 public:
  enum class State : std::int32_t { IDLE = 0, SHOW = 1, HIDE = 2 };

  // Raised with every shown / hidden notification, after the controller's own and its
  // data's callback. They belong to the current engine.
  static platform::Event<Controller*>& OnOpen();
  static platform::Event<Controller*>& OnClose();
  // Frames between an animated show or hide request and its start.
  static constexpr std::int32_t WAIT_ANIM_FRAME = 4;

  Controller* m_Controller = nullptr;
  std::vector<platform::Canvas*> m_CanvasArray;  // the screen's canvases; null entries are skipped
  platform::ObjectRef<platform::EventSystem> m_EventSystem;  // may be empty

  // Announces the controller (SceneManager::OnLoaded).
  void Awake() override;
  void Update() override;

  virtual void OnActive(DataPtr data);
  void Show(bool hasAnimation);
  void Hide(bool hasAnimation);
  void OnShown();
  void OnHidden();
  // Sorts the canvases by their sorting order and renumbers them from `min`.
  void ResortCanvasList(std::int32_t min);
  void ResortDepth(std::int32_t min) { ResortCanvasList(min); }
  void AssignCameraUI(platform::Camera* cameraUI);
  // Once per supporter: a "Shield" copy behind each canvas.
  void CreateShields();
  void DestroyEventSystem();
  void ActiveEventSystem(bool active);
  // Takes over the event system of `controller`'s supporter.
  void ReplaceEventSystem(Controller* controller);

  State state() const { return m_State; }
  const DataPtr& data() const { return m_Data; }
  bool createdShields() const { return m_CreatedShields; }

 private:
  void UpdateFrameCounter();
  void Sort();

  std::int32_t m_FrameCounter = 0;
  bool m_CreatedShields = false;
  State m_State = State::IDLE;
  DataPtr m_Data;
};

}  // namespace ZZ
