/*
 * Reads and writes the player's progress as single keys of the preference store, with nothing
 * cached, so each getter sees the latest stored value. Getters supply a default for a missing key,
 * and some also repair or reject damaged values. Setters save at once, apart from the level
 * number, whose save is left to the caller. The finished-level counter also drives the rate
 * prompt: CanShowRate compares it with a stored threshold that SetShowRateResult moves forward.
 */
#include "levels/player_pref_helper.h"

#include <algorithm>
#include <limits>

#include "app/constants.h"
#include "levels/generics_json_parser.h"
#include "platform/data/prefs.h"

namespace Data {

namespace Keys = C::PlayerPrefKeys;
namespace GameConfig = C::PlayerPrefKeys::GameConfig;
namespace Rate = C::PlayerPrefKeys::Rate;
using platform::PlayerPrefs::GetInt;
using platform::PlayerPrefs::GetString;
using platform::PlayerPrefs::Save;
using platform::PlayerPrefs::SetInt;
using platform::PlayerPrefs::SetString;

namespace {
// The schedule's first firing, in finished levels.
constexpr int kFirstRateCount = 5;

// Stored counters may sit at any value (edited, or a remote interval): sums stop at
// the ends of the int range instead of wrapping.
int SaturatingAdd(int a, int b) {
  // Added in 64 bits, where two ints cannot overflow, then clamped: INT_MAX + 1 stays INT_MAX.
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

int PlayerPrefHelper::GetCurrentLevel() {
  // Level numbers start at 1; anything lower comes from a damaged store.
  return std::max(GetInt(GameConfig::CurrentLevel, 1), 1);
}

int PlayerPrefHelper::CompleteCurrentLevel() {
  // Counts from the repaired number, so a stored -3 reads as 1 and becomes 2.
  const int next = SaturatingAdd(GetCurrentLevel(), 1);
  SetInt(GameConfig::CurrentLevel, next);
  return next;
}

std::string PlayerPrefHelper::GetCurrentLevelMapId() { return GetString(GameConfig::CurrentLevelMapId, ""); }

void PlayerPrefHelper::SetCurrentLevelMapId(const std::string& levelMapId) {
  SetString(GameConfig::CurrentLevelMapId, levelMapId);
  Save();
}

std::string PlayerPrefHelper::GetCurrentLevelState() { return GetString(GameConfig::CurrentLevelState, ""); }

void PlayerPrefHelper::SetCurrentLevelState(const std::string& state) {
  SetString(GameConfig::CurrentLevelState, state);
  platform::PlayerPrefs::SaveInBackground();
}

void PlayerPrefHelper::ClearCurrentLevelState() {
  if (!platform::PlayerPrefs::HasKey(GameConfig::CurrentLevelState)) return;
  platform::PlayerPrefs::DeleteKey(GameConfig::CurrentLevelState);
  Save();
}

int PlayerPrefHelper::GetCurrentPoolIndex() { return GetInt(GameConfig::CurrentPoolIndex, -1); }

void PlayerPrefHelper::SetCurrentPoolIndex(int poolIndex) {
  SetInt(GameConfig::CurrentPoolIndex, poolIndex);
  Save();
}

// An empty result and an empty list differ: "[]" gives a list with no names, while a missing key
// or unusable text gives nullopt.
std::optional<std::vector<std::string>> PlayerPrefHelper::GetIgnoreLevels() {
  const std::string text = GetString(GameConfig::IgnoreLevels, "");
  if (text.empty()) return std::nullopt;
  const Json::Value decoded = GenericsJSONParser::JsonDecode(text);
  const Json::List* list = Json::AsList(decoded);
  if (!list) return std::nullopt;
  std::vector<std::string> names;
  names.reserve(list->size());
  for (const Json::Value& item : *list) {
    const std::string* name = Json::AsString(item);
    // One entry that is not a string discards the whole list, so callers never get a partial one.
    if (!name) return std::nullopt;
    names.push_back(*name);
  }
  return names;
}

void PlayerPrefHelper::SaveIgnoreLevels(const std::vector<std::string>& ignoreLevels) {
  Json::List list(ignoreLevels.begin(), ignoreLevels.end());
  SetString(GameConfig::IgnoreLevels, GenericsJSONParser::JsonEncode(Json::Value(std::move(list))));
  Save();
}

int PlayerPrefHelper::GetGameOverCount() { return GetInt(Keys::TotalShowGameOverCount, 0); }

int PlayerPrefHelper::AddGameOverCount() {
  const int count = SaturatingAdd(GetGameOverCount(), 1);
  SetInt(Keys::TotalShowGameOverCount, count);
  Save();
  return count;
}

bool PlayerPrefHelper::EnableRewardAds() {
  return GetInt(Framework::C::Enable_Reward_Ads_Key, Framework::C::DefaultEnableRewardAds) == 1;
}

// Asking changes the answer: a true result has already moved the threshold. With an interval of
// 10, the prompt fires at count 5 and sets the threshold to 15, so a second call at 5 gives false
// and the next firing is at 15.
bool PlayerPrefHelper::CanShowRate() {
  const int count = GetGameOverCount();
  if (count < kFirstRateCount) return false;
  if (GetInt(Rate::HasShowRate, 0) != 1) {
    // Only the exact count fires: a player who passed 5 without being asked never
    // gets the prompt schedule at all.
    if (count != kFirstRateCount) return false;
    // From here on the threshold branch below decides, no longer the exact count.
    SetInt(Rate::HasShowRate, 1);
    Save();
    SetShowRateResult(false);
    return true;
  }
  // With <= rather than ==, a threshold passed while nobody asked still fires at the next call.
  if (GetInt(Rate::NextSessionToShowRate, 0) <= count) {
    // Scheduled as not rated before the player answers, so a prompt closed without an answer still
    // waits a full interval.
    SetShowRateResult(false);
    return true;
  }
  return false;
}

void PlayerPrefHelper::SetShowRateResult(bool isOK) {
  if (isOK) {
    SetInt(IsRateAppKey, 1);
  } else {
    // Measured from the current count, not the old threshold: a prompt due at 15 but shown at 18
    // comes next at 28 with an interval of 10.
    SetInt(Rate::NextSessionToShowRate,
           SaturatingAdd(GetGameOverCount(), GetInt(Framework::C::GameOverCountShowRateKey,
                                                    Framework::C::DefaultGameOverCountShowRate)));
  }
  Save();
}

}  // namespace Data
