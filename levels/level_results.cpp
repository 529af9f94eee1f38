/*
 * Stores one integer per level in the preferences; Record compares against BestRolls and writes
 * only a lower count.
 */
#include "levels/level_results.h"

#include "platform/data/prefs.h"

namespace Data {

namespace {
std::string Key(std::string_view level) { return LevelResults::KeyPrefix + std::string(level); }
}  // namespace

std::optional<int> LevelResults::BestRolls(std::string_view level) {
  // A missing key reads as 0 and so falls under the test below.
  const int best = platform::PlayerPrefs::GetInt(Key(level), 0);
  if (best < 1) return std::nullopt;
  return best;
}

std::optional<int> LevelResults::Record(std::string_view level, int rolls) {
  const std::optional<int> best = BestRolls(level);
  // An equal count also returns here, without a write.
  if (rolls < 1 || (best && *best <= rolls)) return best;
  platform::PlayerPrefs::SetInt(Key(level), rolls);
  platform::PlayerPrefs::Save();
  return rolls;
}

}  // namespace Data
