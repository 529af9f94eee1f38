#include "gameplay/effect_level_completed.h"

#include <string>

#include "levels/player_pref_helper.h"
#include "levels/x_random.h"
#include "platform/sdk/skeleton.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "ui/x_text.h"

namespace Gameplay {

namespace Tweens = platform::Tweens;

namespace {

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

void PopIn(platform::GameObject& object) {
  object.SetActive(true);
  Tweens::Scale(object.transform(), glm::vec3(1.0f), 0.3f).SetEase("OutBack").SetUpdate(true);
}

// 1.0 to 1.7, both ends included.
float FireworkScale() { return 1.0f + static_cast<float>(Utils::XRandom::Range(0, 701)) / 1000.0f; }

}  // namespace

void EffectLevelCompleted::Awake() {
  UI::XText* level = _parts.textLevel;
  platform::Text* completed = _parts.textLevelCompleted;
  if (level) {
    level->SetColor(kWhite);
    level->gameObject().SetActive(false);
    level->transform().SetLocalScale(glm::vec3(1.5f));
    // The counter has already moved on to the next level.
    level->SetValue("LEVEL " + std::to_string(Data::PlayerPrefHelper::GetCurrentLevel() - 1));
  }
  if (completed) {
    completed->SetColor(kWhite);
    completed->gameObject().SetActive(false);
    completed->transform().SetLocalScale(glm::vec3(1.5f));
  }
}

void EffectLevelCompleted::Start() { StartCoroutine(run()); }

platform::Routine EffectLevelCompleted::run() {
  if (_parts.textLevel) PopIn(_parts.textLevel->gameObject());
  co_yield platform::WaitForSecondsRealtime{0.2f};
  if (_parts.textLevelCompleted) PopIn(_parts.textLevelCompleted->gameObject());

  int k = 0;
  for (int volley = 0; volley < Volleys; ++volley) {
    for (int i = 0; i < FireworksPerVolley; ++i, ++k) {
      const float r = FireworkScale();
      if (platform::SkeletonAnimation* fx = _parts.listFirework[static_cast<std::size_t>(k)]) {
        fx->state().SetAnimation(0, FireworkAnimation, false);
        fx->transform().SetLocalScale({r, r, 0.0f});
      }
    }
    co_yield platform::WaitForSecondsRealtime{0.2f / _timeScale};
  }
  co_yield platform::WaitForSecondsRealtime{0.55f / _timeScale};

  if (_parts.levelCompleted) _parts.levelCompleted->state().SetAnimation(0, LevelCompletedAnimation, false);
  if (_parts.textLevel) {
    if (platform::Text* t = _parts.textLevel->Text()) Tweens::Fade(*t, 0.0f, 0.25f).SetUpdate(true);
  }
  if (_parts.textLevelCompleted) Tweens::Fade(*_parts.textLevelCompleted, 0.0f, 0.25f).SetUpdate(true);
  co_yield platform::WaitForSecondsRealtime{1.4f / _timeScale};
  OnEffectCompleteLevelFinish.Invoke();
}

}  // namespace Gameplay
