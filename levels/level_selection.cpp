/*
 * Chooses the level to play and stores its name. Early level numbers take the default levels in
 * order; later ones draw at random from the pool that the formula names at a stored position,
 * which steps on with each successful draw. An ignore list keeps drawn levels from coming back
 * until a pool runs out. CurrentLevelMapId, AdvanceLevel and chooseInstead wrap the choice and the
 * new name in one preference batch, which must be committed. Progress lives in PlayerPrefHelper,
 * not in this class.
 */
#include "levels/level_selection.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "levels/player_pref_helper.h"
#include "levels/x_random.h"
#include "platform/core/log.h"
#include "platform/core/quoted.h"
#include "platform/data/prefs.h"
#include "util/errors.h"

namespace Gameplay {

using Data::PlayerPrefHelper;
using C::GameplayConfig::LevelList;
using C::GameplayConfig::LevelPoolMap;

namespace {

// A name that is not in the pool is no error: the ignore list also holds default levels and names
// from other pools.
void RemoveFirst(LevelList& pool, const std::string& name) {
  auto it = std::find(pool.begin(), pool.end(), name);
  if (it != pool.end()) pool.erase(it);
}

}  // namespace

LevelSelection::Catalogue LevelSelection::GameCatalogue() {
  return {C::GameplayConfig::DefaultLevels(), C::GameplayConfig::LevelPools(),
          C::GameplayConfig::PoolFormula()};
}

// Steps through the formula in a circle, with -1 standing for no draw so far: for length 3 the
// positions run -1, 0, 1, 2, 0. An empty formula gives 0, which the caller's range check then
// refuses.
int LevelSelection::NextPoolPosition(int poolIndex, int formulaLength) {
  if (poolIndex == -1) return 0;
  if (poolIndex < formulaLength - 1) return poolIndex + 1;
  return 0;
}

std::string LevelSelection::generateLevelMap() { return generateLevelMap(GameCatalogue()); }

std::string LevelSelection::generateLevelMap(const Catalogue& catalogue) {
  const int level = PlayerPrefHelper::GetCurrentLevel();
  const auto& defaults = catalogue.defaultLevels;
  // Level numbers count from 1: with 10 default levels, level 10 takes index 9 and level 11 is the
  // first to be drawn from a pool.
  if (level <= static_cast<int>(defaults.size())) {
    return defaults.at(static_cast<std::size_t>(level - 1));
  }

  // This may itself save a restarted list, before the draw is known to succeed.
  std::vector<std::string> ignore = resetIgnoreLevelsIfAny(catalogue);
  const int position =
      NextPoolPosition(PlayerPrefHelper::GetCurrentPoolIndex(), static_cast<int>(catalogue.poolFormula.size()));
  try {
    // A stored position from an older formula (or a damaged store) may be out of range.
    if (position < 0 || position >= static_cast<int>(catalogue.poolFormula.size())) {
      throw Utils::IndexOutOfRangeError("pool position " + std::to_string(position) + " is outside the formula");
    }
    const int poolNumber = catalogue.poolFormula[static_cast<std::size_t>(position)];
    LevelPoolMap pools = catalogue.levelPools;  // deep copy: the catalogue stays as built
    auto found = pools.find(poolNumber);
    if (found == pools.end()) throw Utils::KeyNotFoundError("no pool " + std::to_string(poolNumber));
    LevelList& pool = found->second;
    for (const std::string& name : ignore) RemoveFirst(pool, name);

    const int r = Utils::XRandom::Range(0, static_cast<int>(pool.size()));
    // For an empty pool an r of 0 fails this test, so pool[r] is never read outside its range.
    if (r >= static_cast<int>(pool.size())) {
      throw Utils::IndexOutOfRangeError("pool " + std::to_string(poolNumber) + " has no level left");
    }
    std::string name = pool[static_cast<std::size_t>(r)];

    // Both writes wait until a name has been drawn. A failed draw leaves the position where it
    // was, so the next call tries the same pool again.
    ignore.push_back(name);
    PlayerPrefHelper::SaveIgnoreLevels(ignore);
    PlayerPrefHelper::SetCurrentPoolIndex(position);
    return name;
  } catch (const std::exception& error) {
    platform::Log::Warning(std::string("level selection: pool draw failed, playing a default level: ") +
                           error.what());
  }
  if (defaults.empty()) throw Utils::InvalidOperationError("no default levels");
  // The fallback level is neither added to the ignore list nor counted as a step in the formula.
  return defaults[static_cast<std::size_t>(Utils::XRandom::Range(0, static_cast<int>(defaults.size())))];
}

bool LevelSelection::IsInCatalogue(const Catalogue& catalogue, const std::string& name) {
  const auto& defaults = catalogue.defaultLevels;
  if (std::find(defaults.begin(), defaults.end(), name) != defaults.end()) return true;
  // Pools the formula does not name count too, so a stored level from one of them is kept.
  for (const auto& [number, pool] : catalogue.levelPools) {
    if (std::find(pool.begin(), pool.end(), name) != pool.end()) return true;
  }
  return false;
}

std::string LevelSelection::CurrentLevelMapId() { return CurrentLevelMapId(GameCatalogue()); }

std::string LevelSelection::CurrentLevelMapId(const Catalogue& catalogue) {
  std::string name = PlayerPrefHelper::GetCurrentLevelMapId();
  // A valid stored name is returned as it is, so asking again does not draw again or use up a pool
  // level.
  if (!name.empty() && IsInCatalogue(catalogue, name)) return name;
  if (!name.empty()) {
    // Starting it would fail every time: the player would be stuck for good.
    platform::Log::Warning("level selection: stored level " + platform::Quoted(name) +
                           " is not in the catalogue; choosing level " +
                           std::to_string(PlayerPrefHelper::GetCurrentLevel()) + " again");
  }
  platform::PrefsBatch change(platform::PlayerPrefs::Store());
  name = generateLevelMap(catalogue);
  PlayerPrefHelper::SetCurrentLevelMapId(name);
  change.Commit();
  return name;
}

std::string LevelSelection::AdvanceLevel() { return AdvanceLevel(GameCatalogue()); }

std::string LevelSelection::AdvanceLevel(const Catalogue& catalogue) {
  platform::PrefsBatch change(platform::PlayerPrefs::Store());
  // generateLevelMap reads the current level from the preferences, so the level must be completed
  // before the next one is chosen.
  PlayerPrefHelper::CompleteCurrentLevel();
  std::string name = generateLevelMap(catalogue);
  PlayerPrefHelper::SetCurrentLevelMapId(name);
  change.Commit();
  return name;
}

std::vector<std::string> LevelSelection::resetIgnoreLevelsIfAny() {
  return resetIgnoreLevelsIfAny(GameCatalogue());
}

std::vector<std::string> LevelSelection::resetIgnoreLevelsIfAny(const Catalogue& catalogue) {
  auto stored = PlayerPrefHelper::GetIgnoreLevels();
  if (!stored) {
    // With no list stored yet, it starts with the default levels, so a pool that also holds one of
    // them does not give it again.
    std::vector<std::string> list(catalogue.defaultLevels.begin(), catalogue.defaultLevels.end());
    PlayerPrefHelper::SaveIgnoreLevels(list);
    return list;
  }

  // Only the pools the formula draws from can run out: an empty pool it never names
  // must not wipe the list at every draw. When one has run out the list starts over
  // from the default levels, which a pool draw never gives.
  const auto& formula = catalogue.poolFormula;
  for (const auto& [number, names] : catalogue.levelPools) {
    if (std::find(formula.begin(), formula.end(), number) == formula.end()) continue;
    LevelList pool = names;
    for (const std::string& name : *stored) RemoveFirst(pool, name);
    // One exhausted pool restarts the list for all pools: if the pool holds A and B and both are
    // stored, names drawn from the other pools are forgotten as well.
    if (pool.empty()) {
      std::vector<std::string> list(catalogue.defaultLevels.begin(), catalogue.defaultLevels.end());
      PlayerPrefHelper::SaveIgnoreLevels(list);
      return list;
    }
  }
  return *stored;
}

// `broken` must not be empty, as its last entry is the level reported. The result is an empty
// string when no level in the catalogue is left to try.
std::string LevelSelection::chooseInstead(const Catalogue& catalogue, const std::vector<std::string>& broken,
                                         const std::string& why) {
  const auto isBroken = [&](const std::string& name) {
    return std::find(broken.begin(), broken.end(), name) != broken.end();
  };
  platform::Log::Error("level selection: level " + platform::Quoted(broken.back()) + " cannot be loaded (" +
                       platform::Quoted(why, 120) + "); choosing level " +
                       std::to_string(PlayerPrefHelper::GetCurrentLevel()) + " again");
  platform::PrefsBatch change(platform::PlayerPrefs::Store());
  // A draw first, as for a name outside the catalogue; the fixed first levels draw the
  // same name again, so then the first catalogue level not known to be broken.
  std::string name = generateLevelMap(catalogue);
  // At most eight draws in all, counting the one above. Each successful pool draw also moves the
  // position and extends the ignore list, so repeating can reach other pools.
  for (int draw = 1; draw < 8 && isBroken(name); ++draw) name = generateLevelMap(catalogue);
  if (isBroken(name)) {
    name.clear();
    for (const std::string& level : catalogue.defaultLevels) {
      // The empty test makes the first match win: default levels in order, then the pools in map
      // order.
      if (name.empty() && !isBroken(level)) name = level;
    }
    for (const auto& [number, pool] : catalogue.levelPools) {
      for (const std::string& level : pool) {
        if (name.empty() && !isBroken(level)) name = level;
      }
    }
  }
  // Nothing usable was found, so this returns without setting a level name or committing the
  // batch.
  if (name.empty()) return name;
  PlayerPrefHelper::SetCurrentLevelMapId(name);
  change.Commit();
  return name;
}

}  // namespace Gameplay
