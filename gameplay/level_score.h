// How well a level went: the rolls it took against the level's proved minimum (its
// par, levels/level_par.h), as one to three stars, and the texts the HUD and the
// level-complete banner show. The HUD calls the minimum par, so it never reads as the
// player's own best; the banner gives the player's best on a line of its own.
//
// Stars: three at the minimum; two within a fair margin over it, a fifth of the
// minimum rounded up but never less than two rolls (par 7 allows 9, par 13 allows
// 16, par 33 allows 40), which forgives a detour or two on any board without making
// two stars free on a long one; one otherwise. A skipped level earns none.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Gameplay {

struct LevelResult {
  std::string level;        // the level's name
  bool skipped = false;     // ended by the skip button: no count, no stars
  int rolls = 0;            // rolls on the way that finished it
  std::optional<int> par;   // the proved minimum, when the level has one
  std::optional<int> best;  // the player's best after this result
  std::optional<int> before;  // ... and before it: none on a first finish
  int stars = 0;            // 0 when skipped or without a par
};

namespace Score {

// The most rolls that still earn two stars.
int TwoStarLimit(int par);
// 3, 2 or 1 for `rolls` against `par` (see above).
int Stars(int rolls, int par);

// "1 roll", "12 rolls".
std::string RollsText(int rolls);
// The HUD's count during play: "ROLLS 3", with " · PAR 7" when the level has a par.
std::string HudText(int rolls, std::optional<int> par);
// The banner's line: "12 rolls · best 9", "12 rolls" without a par, empty when skipped.
std::string BannerText(const LevelResult& result);
// The banner's line for a level finished before: "your best: 9", or "your best: 8 (was
// 10)" when this result beat it; empty on a first finish (the count says it) or a skip.
std::string PersonalText(const LevelResult& result);

// Scores a finished level and keeps the player's best (unless skipped). The result is
// also kept as the last one, for the banner that is made right after.
LevelResult Finish(std::string_view level, int rolls, bool skipped);
// The last result Finish gave (or SetLast set), for the level-complete banner.
const std::optional<LevelResult>& Last();
void SetLast(std::optional<LevelResult> result);

}  // namespace Score
}  // namespace Gameplay
