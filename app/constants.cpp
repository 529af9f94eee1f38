/*
 * Builds the level lists on first request and checks names against the catalogue's form. Each list
 * is a function-local static, so it is made once, even with several threads asking, and callers
 * share one read-only object.
 */
#include "app/constants.h"

namespace C::GameplayConfig {
namespace {

void AppendRange(LevelList& list, std::string_view prefix, int first, int last) {
  for (int n = first; n <= last; ++n) list.push_back(std::string(prefix) + std::to_string(n));
}

LevelList MakeDefaultLevels() {
  LevelList list;
  AppendRange(list, "level_easy_", 1, 11);
  return list;
}

LevelPoolMap MakeLevelPools() {
  LevelPoolMap pools;
  // std::map never moves its elements, so this reference stays valid while further pools are
  // added.
  LevelList& pool1 = pools[1];
  AppendRange(pool1, "level_easy_", 1, 197);
  AppendRange(pool1, "level_bonus_", 1, 40);
  LevelList& pool2 = pools[2];
  AppendRange(pool2, "level_hard_", 1, 46);
  AppendRange(pool2, "level_bonus_", 41, 44);
  AppendRange(pool2, "level_bonus_", 46, 83);
  // Bonus 45 was added to the pool after the others; the draw order keeps it last.
  pool2.push_back("level_bonus_45");
  // Indexing alone inserts an empty list: pools 3 to 5 exist as keys but hold no names.
  pools[3];
  pools[4];
  pools[5];
  return pools;
}

// Checks form, not membership: "level_easy_999" passes though no pool holds it, while
// "level_easy_", "level_easy_0" and "level_easy_07" fail.
bool HasNumberAfter(std::string_view name, std::string_view prefix) {
  if (name.substr(0, prefix.size()) != prefix) return false;
  const std::string_view n = name.substr(prefix.size());
  if (n.empty() || n.front() < '1' || n.front() > '9') return false;
  for (char ch : n) {
    if (ch < '0' || ch > '9') return false;
  }
  return true;
}

}  // namespace

const LevelList& DefaultLevels() {
  static const LevelList list = MakeDefaultLevels();
  return list;
}

const LevelPoolMap& LevelPools() {
  static const LevelPoolMap pools = MakeLevelPools();
  return pools;
}

const std::vector<int>& PoolFormula() {
  // Three draws from pool 1, then one from pool 2.
  static const std::vector<int> formula{1, 1, 1, 2};
  return formula;
}

bool IsLevelName(std::string_view name) {
  return HasNumberAfter(name, "level_easy_") || HasNumberAfter(name, "level_hard_") ||
         HasNumberAfter(name, "level_bonus_");
}

}  // namespace C::GameplayConfig
