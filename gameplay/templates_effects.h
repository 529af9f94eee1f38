// The effect templates: the paint splash ("PaintSplash") and the celebration
// ("Firework"). Looks are placeholders for the front end; names, sizes and hierarchy
// are the effects'.
#pragma once

#include <memory>

#include "platform/sdk/skeleton.h"

namespace Gameplay {

namespace EffectTemplates {
inline constexpr char PaintSplash[] = "PaintSplash";  // PaintEffect; skeleton on child "PaintFx"
inline constexpr char Firework[] = "Firework";        // child "Banner" holds the level banner
}  // namespace EffectTemplates

// The banner's canvas draws over the gameplay HUD and under the popups.
inline constexpr int BannerSortingOrder = 5;

// The splash skeleton: the eight colour skins and the four splash animations.
std::shared_ptr<const platform::SkeletonData> PaintSplashSkeleton();

// The banner's bursts and its closing flourish.
std::shared_ptr<const platform::SkeletonData> BannerBurstSkeleton();
std::shared_ptr<const platform::SkeletonData> BannerFlourishSkeleton();

// Registers every effect template that is not registered yet; safe to call again.
void RegisterEffectTemplates();

}  // namespace Gameplay
