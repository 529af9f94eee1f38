// Which level file is played at the player's current level number: the fixed first
// levels in order, then random draws from the numbered pools in the turn order of the
// pool formula, avoiding the stored ignore list. The game controller calls it when a
// level is completed (and at the very first start) and stores the answer at once.
#pragma once

#include <string>
#include <vector>

#include "app/constants.h"

namespace Gameplay {

class LevelSelection {
 public:
  LevelSelection() = delete;

  // The lists a selection works from. Only read: a draw works on copies.
  struct Catalogue {
    const C::GameplayConfig::LevelList& defaultLevels;
    const C::GameplayConfig::LevelPoolMap& levelPools;
    const std::vector<int>& poolFormula;
  };
  // The game's own catalogue.
  static Catalogue GameCatalogue();

  // The level name for the stored current level number. A pool draw stores the
  // ignore list and the formula position; a failed draw falls back to a random
  // default level and leaves the position, so the next call tries it again.
  static std::string generateLevelMap();
  static std::string generateLevelMap(const Catalogue& catalogue);

  // The level to play now: the stored name when it is a level of the catalogue;
  // otherwise (none stored yet, or a name edited, damaged or from an older version)
  // the level chosen again for the stored level number, stored at once in one save.
  static std::string CurrentLevelMapId();
  static std::string CurrentLevelMapId(const Catalogue& catalogue);

  // A finished level: the level number goes up and the next level is chosen and
  // stored, all in one save, so a crash at any moment leaves either the finished
  // level still to play or the next one chosen: never a finished level replayed
  // under the next number, never a level skipped. Returns the next level's name.
  static std::string AdvanceLevel();
  static std::string AdvanceLevel(const Catalogue& catalogue);

  // True when `name` is one of the catalogue's default or pool levels.
  static bool IsInCatalogue(const Catalogue& catalogue, const std::string& name);

  // The ignore list for the next draw: the default levels when none is stored yet (so
  // the first draw never repeats them); the default levels again as soon as a pool the
  // formula draws from has no level outside the stored list; else the stored list
  // unchanged. So no level comes back until its pool has run out.
  static std::vector<std::string> resetIgnoreLevelsIfAny();
  static std::vector<std::string> resetIgnoreLevelsIfAny(const Catalogue& catalogue);

  // The formula position after the stored one `poolIndex` (-1: none yet).
  static int NextPoolPosition(int poolIndex, int formulaLength);

  // The level to play now, loaded by `load` (which raises when a level file cannot be
  // read): CurrentLevelMapId(), and when its file is broken, a level chosen again as
  // for a name outside the catalogue (logged, stored at once), until one loads. A
  // broken file would otherwise end every start without a board. After a few broken
  // files in a row the install itself is broken: the last error is raised.
  template <typename Load>
  static decltype(auto) LoadCurrentLevel(const Load& load, std::string& name) {
    std::vector<std::string> broken;
    name = CurrentLevelMapId();
    for (;;) {
      try {
        return load(name);
      } catch (const std::exception& e) {
        broken.push_back(name);
        if (broken.size() >= kBrokenLevelsTried) throw;
        name = chooseInstead(GameCatalogue(), broken, e.what());
        if (name.empty()) throw;
      }
    }
  }
  static constexpr std::size_t kBrokenLevelsTried = 8;
  // A level to store in place of the broken ones (the last of them failed with `why`);
  // empty when the catalogue has no other.
  static std::string chooseInstead(const Catalogue& catalogue, const std::vector<std::string>& broken,
                                   const std::string& why);
};

}  // namespace Gameplay
