/*
 * Opens and closes a dialog by tweening its panel and background or by setting them at once, then
 * reports the end through the base class.
 */
#include "screens/framework/popup_animation.h"

#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "screens/framework/scene_manager.h"

namespace Utils {

void PopupAnimation::Awake() {
  const float t = ZZ::SceneManager::SceneAnimationTime();
  _animationTime = t > 0.0f ? t : kDefaultTime;
  if (_panel) _panel->SetLocalScale(glm::vec3(0.0f));
  if (_bg) _bg->SetAlpha(0.0f);
}

void PopupAnimation::Show(bool hasAnimation) {
  if (hasAnimation) {
    play(1.0f, 1.0f, "OutBack", true);
    return;
  }
  if (_panel) _panel->SetLocalScale(glm::vec3(1.0f));
  if (_bg) _bg->SetAlpha(1.0f);
  OnShown();
}

void PopupAnimation::Hide(bool hasAnimation) {
  if (hasAnimation) {
    play(0.0f, 0.0f, "InBack", false);
    return;
  }
  if (_bg) _bg->SetAlpha(0.0f);
  if (_panel) _panel->SetLocalScale(glm::vec3(0.0f));
  OnHidden();
}

void PopupAnimation::play(float scale, float opacity, const char* ease, bool showing) {
  if (_bg) platform::Tweens::Fade(*_bg, opacity, _animationTime).SetUpdate(true);
  auto done = [this, showing] { OnFinished(showing); };
  // Only the panel's tween reports the end. Without a panel it is reported right away, while the
  // background may still be fading, so the scene manager is not left waiting.
  if (!_panel) {
    done();
    return;
  }
  platform::Tweens::Scale(*_panel, scale, _animationTime).SetEase(ease).SetUpdate(true).OnComplete(done);
}

}  // namespace Utils
