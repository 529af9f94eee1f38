// The loading overlay: a spinner over a dimmed screen, registered at start-up as the
// screen framework's fixed loading overlay and switched with SceneManager::Loading.
// While active the spinner turns once every two seconds, on real time, without pause.
#pragma once

#include <string>

#include "platform/tween/tween.h"
#include "screens/framework/controller.h"

namespace platform {
class Transform;
}

namespace Scenes {

class Loading : public ZZ::Controller {
 public:
  static constexpr float kTurnSeconds = 2.0f;  // one full turn

  platform::Transform* _image = nullptr;  // the spinner picture

  std::string SceneName() const override;
  // Starts the spin.
  void OnEnable() override;
  // Stops it for good.
  void OnDisable() override;

  const platform::Tween& spin() const { return _tw; }

 private:
  platform::Tween _tw;  // the running spin, or none
};

}  // namespace Scenes
