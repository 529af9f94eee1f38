// The paint splash left where the block lands: a skeletal animation whose skin takes
// the level's cube colour and which plays one of two start or end variants.
#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "platform/sdk/skeleton.h"

namespace Gameplay {

class PaintEffect : public platform::Component {
 public:
  // The skeleton showing the splash (on a child of the splash, in the template).
  void SetPaintFx(platform::SkeletonAnimation* paintFx) { _paintFx = paintFx; }
  platform::SkeletonAnimation* paintFx() const { return _paintFx.get(); }

  // Skin for cube colour index `color` (0 to 7); shows at once.
  void SetSkin(int color);
  // Splash at the start of a roll: small, "Start_Random_1" or "Start_Random_2".
  void PlayAnimationStart();
  // Splash at the end of a roll: full size, "End_Random_1" or "End_Random_2".
  void PlayAnimationEnd();

  // The skin of a cube colour index; any index outside 0 to 7 gives "Red".
  static const std::string& SkinName(int color);

 private:
  void playRandom(const char* prefix, float scale);

  platform::ObjectRef<platform::SkeletonAnimation> _paintFx;
};

}  // namespace Gameplay
