/*
 * Dresses and plays a splash skeleton through the reference in _paintFx; while that is empty,
 * setting a skin or playing does nothing.
 */
#include "gameplay/paint_effect.h"

#include <array>

#include "levels/x_random.h"

namespace Gameplay {

namespace {
// The position is the colour index, so the order matters: 2 gives "Red".
const std::array<std::string, 8> kSkins{"Aqua", "Green", "Red", "Peach", "Lavender", "Yellow", "Blue", "Pink"};
const std::string kFallbackSkin = "Red";
}  // namespace

const std::string& PaintEffect::SkinName(int color) {
  return color >= 0 && color < static_cast<int>(kSkins.size()) ? kSkins[static_cast<std::size_t>(color)]
                                                               : kFallbackSkin;
}

void PaintEffect::SetSkin(int color) {
  platform::SkeletonAnimation* fx = _paintFx.get();
  if (!fx) return;
  fx->SetSkin(SkinName(color));
  // The reset has to come before Apply, which then poses the skeleton again.
  fx->SetToSetupPose();
  // Without this the new skin would only show after the next frame's update.
  fx->state().Apply();
}

void PaintEffect::PlayAnimationStart() { playRandom("Start_Random_", 0.4f); }
void PaintEffect::PlayAnimationEnd() { playRandom("End_Random_", 1.0f); }

void PaintEffect::playRandom(const char* prefix, float scale) {
  platform::SkeletonAnimation* fx = _paintFx.get();
  if (!fx) return;
  // Start and end splashes share this transform, so each play sets its own scale.
  fx->transform().SetLocalScale(glm::vec3(scale));
  const int variant = Utils::XRandom::Range(1, 3);
  fx->state().AddAnimation(0, prefix + std::to_string(variant), false, 0.0f);
}

}  // namespace Gameplay
