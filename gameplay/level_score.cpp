/*
 * Rates a finished level, words the result for the screen and remembers the latest one. Finish
 * fills a LevelResult from the stored par and best; BannerText and PersonalText later read that
 * result. The last result is shared by the whole program through LastResult, which Finish and
 * SetLast overwrite.
 */
#include "gameplay/level_score.h"

#include <algorithm>

#include "levels/level_par.h"
#include "levels/level_results.h"

namespace Gameplay::Score {

namespace {
constexpr char kDot[] = " \u00B7 ";  // a middle dot between the two counts
std::optional<LevelResult>& LastResult() {
  static std::optional<LevelResult> last;
  return last;
}
}  // namespace

// Adding 4 before dividing by 5 rounds the fifth up: par 11 gives 15 / 5 = 3, so 14 rolls, while
// par 4 gives 1, raised to 2, so 6.
int TwoStarLimit(int par) { return par + std::max(2, (par + 4) / 5); }

int Stars(int rolls, int par) {
  if (rolls <= par) return 3;
  return rolls <= TwoStarLimit(par) ? 2 : 1;
}

std::string RollsText(int rolls) { return std::to_string(rolls) + (rolls == 1 ? " roll" : " rolls"); }

std::string HudText(int rolls, std::optional<int> par) {
  std::string text = "ROLLS " + std::to_string(rolls);
  if (par) text += kDot + std::string("PAR ") + std::to_string(*par);
  return text;
}

std::string BannerText(const LevelResult& result) {
  if (result.skipped) return "";
  std::string text = RollsText(result.rolls);
  if (result.par) text += kDot + std::string("best ") + std::to_string(*result.par);
  return text;
}

std::string PersonalText(const LevelResult& result) {
  if (result.skipped || !result.before || !result.best) return "";
  std::string text = "your best: " + std::to_string(*result.best);
  if (*result.best < *result.before) text += " (was " + std::to_string(*result.before) + ")";
  return text;
}

LevelResult Finish(std::string_view level, int rolls, bool skipped) {
  LevelResult r;
  r.level = std::string(level);
  r.skipped = skipped;
  r.rolls = rolls;
  r.par = Data::LevelPar::Of(level);
  // Read before Record runs, so that it holds the best without this result.
  r.before = Data::LevelResults::BestRolls(level);
  if (skipped) {
    r.best = r.before;
  } else {
    r.best = Data::LevelResults::Record(level, rolls);
    if (r.par) r.stars = Stars(rolls, *r.par);
  }
  LastResult() = r;
  return r;
}

const std::optional<LevelResult>& Last() { return LastResult(); }
void SetLast(std::optional<LevelResult> result) { LastResult() = std::move(result); }

}  // namespace Gameplay::Score
