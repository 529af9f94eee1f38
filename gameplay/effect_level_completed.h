// The level-complete banner: "LEVEL n" (the level just finished) and "COMPLETED!"
// pop in, four volleys of three fireworks burst, then the texts fade away. It rides on
// the celebration copy, which is made right after the level counter advances, and
// runs once, in real time, when its object first becomes active.
#pragma once

#include <array>

#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"

namespace platform {
class SkeletonAnimation;
class Text;
}  // namespace platform

namespace UI {
class XText;
}

namespace Gameplay {

class EffectLevelCompleted : public platform::Component {
 public:
  static constexpr int Volleys = 4;
  static constexpr int FireworksPerVolley = 3;
  static constexpr int FireworkCount = Volleys * FireworksPerVolley;
  static constexpr char FireworkAnimation[] = "effect_phaobong_1";
  static constexpr char LevelCompletedAnimation[] = "end_level_completed";

  struct Parts {
    UI::XText* textLevel = nullptr;
    platform::Text* textLevelCompleted = nullptr;
    std::array<platform::SkeletonAnimation*, FireworkCount> listFirework{};
    platform::SkeletonAnimation* levelCompleted = nullptr;
  };

  EffectLevelCompleted() = default;
  explicit EffectLevelCompleted(Parts parts) : _parts(parts) {}

  platform::Event<> OnEffectCompleteLevelFinish;  // nothing in the game listens

  // Texts white, hidden, at scale 1.5; the level text names the level just finished.
  void Awake() override;
  void Start() override;

  const Parts& parts() const { return _parts; }

 private:
  platform::Routine run();

  Parts _parts;
  float _timeScale = 2.5f;  // divides the volley and closing waits
};

}  // namespace Gameplay
