// A dialog's show and hide: the panel scales up from nothing (easing "OutBack") while
// the dimmed background fades in, and back down ("InBack") on hide. Real time: a
// paused game (time scale 0) still opens and closes its dialogs.
#pragma once

#include "screens/framework/scene_animation.h"

namespace platform {
class CanvasGroup;
class Transform;
}  // namespace platform

namespace Utils {

class PopupAnimation : public ZZ::SceneAnimation {
 public:
  static constexpr float kDefaultTime = 0.287f;  // seconds

  platform::CanvasGroup* _bg = nullptr;  // the dimmed background
  platform::Transform* _panel = nullptr;  // the dialog panel

  // Panel at scale 0, background transparent.
  void Awake() override;
  void Show(bool hasAnimation) override;
  void Hide(bool hasAnimation) override;

  float animationTime() const { return _animationTime; }

 private:
  void play(float scale, float opacity, const char* ease, bool showing);

  float _animationTime = kDefaultTime;
};

}  // namespace Utils
