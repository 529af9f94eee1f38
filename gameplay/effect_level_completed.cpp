/*
 * Plays the level-complete banner in two stages. Awake fills in and hides the texts and stars, and
 * decides from the last score which of them may show; the _show flags carry that decision to run.
 * Started by Start, run pops the parts in, fires the volleys, fades the parts out and raises the
 * finish event.
 */
#include "gameplay/effect_level_completed.h"

#include <string>

#include "gameplay/level_score.h"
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

// OutBack overshoots before it settles: a text shrinks from 1.5 to a little under 1 and comes
// back, while a star grows from 0 to a little over 1.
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
  const std::optional<LevelResult>& result = Score::Last();
  // No result and a skipped level are treated alike: no result text, no personal best and no
  // stars.
  const bool scored = result && !result->skipped;
  _showResult = scored;
  if (_parts.textResult) {
    _parts.textResult->gameObject().SetActive(false);
    _parts.textResult->transform().SetLocalScale(glm::vec3(1.5f));
    if (scored) _parts.textResult->SetValue(Score::BannerText(*result));
  }
  for (std::size_t i = 0; i < _parts.stars.size(); ++i) {
    platform::Image* star = _parts.stars[i];
    if (!star) continue;
    star->gameObject().SetActive(false);
    star->transform().SetLocalScale(glm::vec3(0.0f));
    // With 2 stars earned, indexes 0 and 1 are lit and index 2 stays faint.
    star->SetColor(scored && static_cast<int>(i) < result->stars ? StarLit : StarUnlit);
  }
  // With no star earned the whole row stays hidden, faint stars included.
  _showStars = scored && result->stars > 0;
  const std::string personal = scored ? Score::PersonalText(*result) : "";
  _showPersonal = !personal.empty();
  if (_parts.textPersonal) {
    _parts.textPersonal->gameObject().SetActive(false);
    _parts.textPersonal->transform().SetLocalScale(glm::vec3(1.5f));
    _parts.textPersonal->SetValue(personal);
  }
}

void EffectLevelCompleted::Start() { StartCoroutine(run()); }

platform::Routine EffectLevelCompleted::run() {
  if (_parts.textLevel) PopIn(_parts.textLevel->gameObject());
  co_yield platform::WaitForSecondsRealtime{0.2f};
  if (_parts.textLevelCompleted) PopIn(_parts.textLevelCompleted->gameObject());
  if (_showResult && _parts.textResult) PopIn(_parts.textResult->gameObject());
  if (_showPersonal && _parts.textPersonal) PopIn(_parts.textPersonal->gameObject());

  // k runs on across the volleys, so volley 2 plays entries 6 to 8. An empty entry still uses up
  // its number, which keeps the others in their volley.
  int k = 0;
  for (int volley = 0; volley < Volleys; ++volley) {
    for (int i = 0; i < FireworksPerVolley; ++i, ++k) {
      const float r = FireworkScale();
      if (platform::SkeletonAnimation* fx = _parts.listFirework[static_cast<std::size_t>(k)]) {
        fx->state().SetAnimation(0, FireworkAnimation, false);
        fx->transform().SetLocalScale({r, r, 0.0f});
      }
    }
    // A star a volley, lit ones first.
    if (_showStars && volley < static_cast<int>(_parts.stars.size())) {
      // Volleys 0 to 2 bring one star each; volley 3 has none left to show.
      if (platform::Image* star = _parts.stars[static_cast<std::size_t>(volley)]) PopIn(star->gameObject());
    }
    // 0.2 / 2.5 gives 0.08 s between volleys.
    co_yield platform::WaitForSecondsRealtime{0.2f / _timeScale};
  }
  co_yield platform::WaitForSecondsRealtime{0.55f / _timeScale};

  if (_parts.levelCompleted) _parts.levelCompleted->state().SetAnimation(0, LevelCompletedAnimation, false);
  if (_parts.textLevel) {
    if (platform::Text* t = _parts.textLevel->Text()) Tweens::Fade(*t, 0.0f, 0.25f).SetUpdate(true);
  }
  if (_parts.textLevelCompleted) Tweens::Fade(*_parts.textLevelCompleted, 0.0f, 0.25f).SetUpdate(true);
  if (_showResult && _parts.textResult) {
    if (platform::Text* t = _parts.textResult->Text()) Tweens::Fade(*t, 0.0f, 0.25f).SetUpdate(true);
  }
  if (_showPersonal && _parts.textPersonal) {
    if (platform::Text* t = _parts.textPersonal->Text()) Tweens::Fade(*t, 0.0f, 0.25f).SetUpdate(true);
  }
  for (platform::Image* star : _parts.stars) {
    if (_showStars && star) Tweens::Fade(*star, 0.0f, 0.25f).SetUpdate(true);
  }
  // 1.4 / 2.5 gives 0.56 s, longer than the 0.25 s fades, so the event comes after they have
  // ended.
  co_yield platform::WaitForSecondsRealtime{1.4f / _timeScale};
  OnEffectCompleteLevelFinish.Invoke();
}

}  // namespace Gameplay
