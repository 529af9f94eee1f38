// Easing curves for tweens, by value and by the names scene content uses.
#pragma once

#include <string_view>

namespace platform {

// Easing curves: f(0) = 0 and f(1) = 1; the Back curves overshoot.
enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InExpo, OutExpo, InOutExpo,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The curve named as scene content writes it ("Linear", "OutBack", "InBack", ...).
// An unknown name logs a warning and gives kDefaultEase.
Ease EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);
// The eased progress for t in [0, 1].
float Evaluate(Ease ease, float t);

}  // namespace platform
