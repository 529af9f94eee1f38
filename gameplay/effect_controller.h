// The effects around the block: two paint splashes at every landing and the
// celebration when a level is complete. Copies are made from templates and destroyed
// on a timer.
#pragma once

#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace Gameplay {

class EffectController : public platform::Component {
 public:
  platform::Template paintSplash;  // carries a PaintEffect
  platform::Template firework;     // the celebration, with the level banner
  // Its parent receives the celebration copies.
  platform::ObjectRef<platform::GameObject> effectsParent;
  // Scene objects set up beside the others that no operation uses.
  platform::ObjectRef<platform::GameObject> spareEffect1;
  platform::ObjectRef<platform::GameObject> spareEffect2;

  // A splash under `tile`'s parent, on the tile surface under `box`'s centre, with
  // skin `color` (cube colour index) and a start animation.
  void ShowEffectCubeStartMove(platform::Transform& tile, platform::Transform& box, int color);
  // The same with an end animation.
  void ShowEffectCubeMoveFinish(platform::Transform& tile, platform::Transform& box, int color);

  void ShowEffectFirework();
  // Makes the celebration, then waits `delayInSeconds` of game time.
  platform::Routine showEffectFirework(float delayInSeconds);

 private:
  void showSplash(platform::Transform& tile, platform::Transform& box, int color, bool start);
};

}  // namespace Gameplay
