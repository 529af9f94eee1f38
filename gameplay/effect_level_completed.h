// The level-complete banner: "LEVEL n" (the level just finished) and "COMPLETED!"
// pop in, four volleys of three fireworks burst, then the texts fade away. It rides on
// the celebration copy, which is made right after the level counter advances, and
// runs once, in real time, when its object first becomes active.
#pragma once

#include <array>

#include <glm/glm.hpp>

#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"

namespace platform {
class Image;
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
    // The result (Score::Last): "N rolls · best M" and the stars earned, lit in order;
    // neither shows for a skipped level.
    UI::XText* textResult = nullptr;
    std::array<platform::Image*, 3> stars{};
    // Under the stars, for a level finished before: the player's own best
    // (Score::PersonalText).
    UI::XText* textPersonal = nullptr;
  };

  static constexpr glm::vec4 StarLit{1.0f, 0.80f, 0.22f, 1.0f};
  static constexpr glm::vec4 StarUnlit{1.0f, 1.0f, 1.0f, 0.30f};  // faint on the banner's dark plate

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
  bool _showResult = false;  // the level was finished, not skipped
  bool _showStars = false;   // ... and it has a par to earn stars against
  bool _showPersonal = false;  // ... and it was finished before
};

}  // namespace Gameplay
