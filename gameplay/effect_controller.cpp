/*
 * Places short-lived copies of effect templates in the scene: paint splashes at the block and the
 * celebration. Both take the same path: instantiate, place the copy, then hand it to the engine
 * with a delay after which it is destroyed.
 */
#include "gameplay/effect_controller.h"

#include "app/constants.h"
#include "gameplay/paint_effect.h"
#include "platform/core/engine.h"

namespace Gameplay {

namespace Config = C::GameplayConfig;

void EffectController::ShowEffectCubeStartMove(platform::Transform& tile, platform::Transform& box, int color) {
  showSplash(tile, box, color, true);
}

void EffectController::ShowEffectCubeMoveFinish(platform::Transform& tile, platform::Transform& box, int color) {
  showSplash(tile, box, color, false);
}

void EffectController::showSplash(platform::Transform& tile, platform::Transform& box, int color, bool start) {
  platform::GameObject* copy = paintSplash.Instantiate(tile.gameObject().parent());
  if (!copy) return;
  PaintEffect* effect = copy->GetComponent<PaintEffect>();
  if (effect) effect->SetSkin(color);
  const glm::vec3 at = box.position();
  // On the tile surface under the block's centre: between its two cells when it lies.
  copy->transform().SetPosition({at.x, Config::TileHeight / 2, at.z});
  // A copy without a PaintEffect is still placed and destroyed on time, but gets no skin and no
  // animation.
  if (effect) start ? effect->PlayAnimationStart() : effect->PlayAnimationEnd();
  copy->engine().Destroy(copy, Config::TimeDelayEffectSmokeInSeconds);
}

void EffectController::ShowEffectFirework() { StartCoroutine(showEffectFirework(0)); }

platform::Routine EffectController::showEffectFirework(float delayInSeconds) {
  platform::GameObject* holder = effectsParent ? effectsParent->parent() : nullptr;
  if (platform::GameObject* copy = firework.Instantiate(holder)) {
    copy->transform().SetLocalPosition(glm::vec3(0.0f));
    copy->transform().SetLocalScale(glm::vec3(1.0f));
    copy->engine().Destroy(copy, Config::TimeDelayEffectFireworkInSeconds);
  }
  // The copy is already made and its timer set by now, so the delay holds back only the end of the
  // routine, not the celebration.
  co_yield platform::WaitForSeconds{delayInSeconds};
}

}  // namespace Gameplay
