#include "screens/loading.h"

#include "app/constants.h"

namespace Scenes {

std::string Loading::SceneName() const { return C::Scenes::Loading; }

void Loading::OnEnable() {
  if (!_image) return;
  // A whole turn per loop: each loop carries on from where the last one ended.
  _tw = platform::Tweens::LocalRotateBy(*_image, glm::vec3(0.0f, 0.0f, -360.0f), kTurnSeconds)
            .SetEase(platform::Ease::Linear)
            .SetLoops(-1)
            .SetUpdate(true);
}

void Loading::OnDisable() {
  if (_tw.IsActive()) _tw.Kill(true);
  _tw = {};
}

}  // namespace Scenes
