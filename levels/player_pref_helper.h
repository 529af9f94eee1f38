// What the game remembers about the player's progress, read and written straight
// through the preference store: the level number, the level to play, the level
// selection's bookkeeping, the finished-level counter with the rate-prompt schedule,
// and the remote rewarded-video switch. Holds no state of its own.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Data {

class PlayerPrefHelper {
 public:
  PlayerPrefHelper() = delete;

  // Set once the player has rated the game; only ever written.
  static constexpr char IsRateAppKey[] = "key_is_rate_app";

  // The player's level number: completed (or skipped) levels plus one. A stored
  // number below 1 reads as 1.
  static int GetCurrentLevel();
  // Writes level + 1 (at most INT_MAX) and returns it. Not saved here: the caller
  // stores the next level name right after, and that save flushes both.
  static int CompleteCurrentLevel();

  // The name of the level to play now; empty until the first level is chosen.
  static std::string GetCurrentLevelMapId();
  static void SetCurrentLevelMapId(const std::string& levelMapId);  // saves

  // Where the level in play stands, as the text the game stored after its last move
  // (its own name inside); empty when none is stored.
  static std::string GetCurrentLevelState();
  // Writes and saves: one write of the store, so the state and its level's name are
  // always from the same move. Made after every roll, the save is written off the
  // frame thread where it waits on a file (platform/data/prefs.h).
  static void SetCurrentLevelState(const std::string& state);
  // Forgets it, saving only when there was one.
  static void ClearCurrentLevelState();

  // Formula position of the last pool draw; -1 before the first.
  static int GetCurrentPoolIndex();
  static void SetCurrentPoolIndex(int poolIndex);  // saves

  // The names the next pool draw avoids; none when no list was stored yet or the
  // stored text is not a JSON array of strings (an empty array gives an empty list).
  static std::optional<std::vector<std::string>> GetIgnoreLevels();
  // Stores the list as compact JSON text, ["a","b"] (an empty list as []), and saves.
  static void SaveIgnoreLevels(const std::vector<std::string>& ignoreLevels);

  // Finished levels (completed or skipped) since installation.
  static int GetGameOverCount();
  static int AddGameOverCount();  // count + 1 (at most INT_MAX), saved, returned

  // True exactly when the remote switch "enable_reward_ads" is 1: skipping needs a video.
  static bool EnableRewardAds();

  // The rate-prompt schedule: first at exactly 5 finished levels, then every
  // "game_over_count_show_rate" levels. A true answer moves the schedule on (and saves).
  static bool CanShowRate();
  // true: remembers that the player rated; false: the next firing comes one interval
  // after the current count (the sum held within the int range). Saves in both cases.
  static void SetShowRateResult(bool isOK);
};

}  // namespace Data
