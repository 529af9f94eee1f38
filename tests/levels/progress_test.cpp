/*
 * Checks the player's stored progress: level number, level name, pool position, ignore list,
 * game-over count and the schedule for asking for a rating. The helper reads and writes through
 * the current preference store, which each test replaces with an empty one in memory. Values in
 * the store and values saved to its backend are looked at separately, because completing a level
 * changes the first without the second. The remaining tests feed damaged or extreme values and
 * expect a usable reading.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/constants.h"
#include "levels/player_pref_helper.h"
#include "platform/data/prefs.h"

using Data::PlayerPrefHelper;
namespace Keys = C::PlayerPrefKeys;
namespace Prefs = platform::PlayerPrefs;

namespace {

class Progress : public ::testing::Test {
 protected:
  void SetUp() override { store_ = Prefs::UseMemory(); }
  // Valid only while the store comes from UseMemory. `saved` holds what reached the backend,
  // whereas `values()` on the store also shows changes not saved yet.
  platform::MemoryPrefsBackend& backend() { return static_cast<platform::MemoryPrefsBackend&>(store_->backend()); }
  int saves() { return backend().saveCount; }

  std::shared_ptr<platform::PrefsStore> store_;
};

// Reading must not write its defaults back: the store stays empty, so an absent value can still be
// told from a stored one.
TEST_F(Progress, FreshInstallationReadsDefaultsAndWritesNothing) {
  EXPECT_EQ(PlayerPrefHelper::GetCurrentLevel(), 1);
  EXPECT_EQ(PlayerPrefHelper::GetCurrentLevelMapId(), "");
  EXPECT_EQ(PlayerPrefHelper::GetCurrentPoolIndex(), -1);
  EXPECT_EQ(PlayerPrefHelper::GetIgnoreLevels(), std::nullopt);
  EXPECT_EQ(PlayerPrefHelper::GetGameOverCount(), 0);
  EXPECT_TRUE(PlayerPrefHelper::EnableRewardAds());
  EXPECT_FALSE(PlayerPrefHelper::CanShowRate());
  EXPECT_TRUE(store_->values().empty());
  EXPECT_EQ(saves(), 0);
}

// The number waits in the store until the next level's name is saved, so both reach the backend in
// one save. Saving here at once would allow a kill in between to leave the new number with the old
// name.
TEST_F(Progress, CompleteCurrentLevelStoresTheNextNumberWithoutSaving) {
  EXPECT_EQ(PlayerPrefHelper::CompleteCurrentLevel(), 2);
  EXPECT_EQ(Prefs::GetInt(Keys::GameConfig::CurrentLevel), 2);
  EXPECT_EQ(PlayerPrefHelper::CompleteCurrentLevel(), 3);
  EXPECT_EQ(saves(), 0);

  // The next level name's save flushes the number with it.
  PlayerPrefHelper::SetCurrentLevelMapId("level_easy_3");
  EXPECT_EQ(saves(), 1);
  // std::get throws if the value was saved under another type, so this checks the type as well as
  // the number.
  EXPECT_EQ(std::get<int>(backend().saved.at(Keys::GameConfig::CurrentLevel)), 3);
  EXPECT_EQ(std::get<std::string>(backend().saved.at(Keys::GameConfig::CurrentLevelMapId)), "level_easy_3");
}

// The expected count rises by one for each call, and the two game-over counts bring it from 2 to
// 4.
TEST_F(Progress, EveryWriterButCompleteCurrentLevelSavesAtOnce) {
  PlayerPrefHelper::SetCurrentPoolIndex(3);
  EXPECT_EQ(saves(), 1);
  PlayerPrefHelper::SaveIgnoreLevels({"level_easy_1"});
  EXPECT_EQ(saves(), 2);
  EXPECT_EQ(PlayerPrefHelper::AddGameOverCount(), 1);
  EXPECT_EQ(PlayerPrefHelper::AddGameOverCount(), 2);
  EXPECT_EQ(saves(), 4);
  PlayerPrefHelper::SetShowRateResult(true);
  EXPECT_EQ(saves(), 5);

  const auto& saved = backend().saved;
  EXPECT_EQ(std::get<int>(saved.at(Keys::GameConfig::CurrentPoolIndex)), 3);
  EXPECT_EQ(std::get<int>(saved.at(Keys::TotalShowGameOverCount)), 2);
  EXPECT_EQ(std::get<int>(saved.at("key_is_rate_app")), 1);
  EXPECT_EQ(saved.count(Keys::Rate::NextSessionToShowRate), 0u);  // a rating does not move the schedule
}

// Duplicates and order survive the round trip, and quotes and backslashes are escaped.
TEST_F(Progress, IgnoreListIsStoredAsCompactJsonAndReadBack) {
  struct Case {
    std::vector<std::string> list;
    std::string text;
  };
  const std::vector<Case> cases = {
      {{"level_easy_1", "level_easy_2"}, R"(["level_easy_1","level_easy_2"])"},
      {{}, "[]"},
      {{"level_bonus_45", "level_bonus_45"}, R"(["level_bonus_45","level_bonus_45"])"},
      {{"say \"hi\"\\"}, R"(["say \"hi\"\\"])"},
  };
  for (const Case& c : cases) {
    PlayerPrefHelper::SaveIgnoreLevels(c.list);
    EXPECT_EQ(Prefs::GetString(Keys::GameConfig::IgnoreLevels), c.text);
    // An empty list reads as an empty list, never as "nothing stored".
    EXPECT_EQ(PlayerPrefHelper::GetIgnoreLevels(), std::optional(c.list)) << c.text;
  }
}

// One element of the wrong type makes the whole list unreadable; the valid names beside it are not
// kept.
TEST_F(Progress, StoredIgnoreListThatIsNotAnArrayOfStringsReadsAsNone) {
  for (const char* text : {"", "level_easy_1", "[\"level_easy_1\"", "{\"a\":\"b\"}", "[1,2]",
                           "[\"level_easy_1\",3]", "[null]", "\"level_easy_1\"", "[[\"a\"]]"}) {
    Prefs::SetString(Keys::GameConfig::IgnoreLevels, text);
    EXPECT_EQ(PlayerPrefHelper::GetIgnoreLevels(), std::nullopt) << text;
  }
}

TEST_F(Progress, RewardAdsAreOnOnlyForOne) {
  struct Case {
    std::optional<int> stored;
    bool enabled;
  };
  for (const Case& c : std::vector<Case>{{std::nullopt, true}, {1, true}, {0, false}, {2, false}, {-1, false}}) {
    // Clears the previous row's value, so that a row without a stored value really tests an absent
    // key.
    Prefs::DeleteAll();
    if (c.stored) Prefs::SetInt(Framework::C::Enable_Reward_Ads_Key, *c.stored);
    // 99 only marks the absent case in the failure message.
    EXPECT_EQ(PlayerPrefHelper::EnableRewardAds(), c.enabled) << (c.stored ? *c.stored : 99);
  }
}

// Counts levels one by one and asks the schedule at the listed counts (or every count);
// returns the counts at which it fired.
std::vector<int> RateFirings(int upTo, const std::set<int>& askAt = {}) {
  // The count goes up before the schedule is asked, so n equals the stored count when the store
  // started empty. An empty askAt means asking at every count.
  std::vector<int> fired;
  for (int n = 1; n <= upTo; ++n) {
    PlayerPrefHelper::AddGameOverCount();
    if (!askAt.empty() && !askAt.count(n)) continue;
    if (PlayerPrefHelper::CanShowRate()) fired.push_back(n);
  }
  return fired;
}

// The first firing needs a count of exactly 5; each firing then sets the next to the current count
// plus the interval, 20 by default. Asked at 5, 24, 30, 31 and 40, it fires at 5 and becomes due
// at 25, fires late at 30, and is then due at 50, so 31 and 40 stay silent.
TEST_F(Progress, RateScheduleFiresAtFiveThenEveryInterval) {
  struct Case {
    const char* name;
    std::optional<int> interval;
    int upTo;
    std::set<int> askAt;
    std::vector<int> fired;
  };
  const std::vector<Case> cases = {
      {"default interval, asked every level", std::nullopt, 50, {}, {5, 25, 45}},
      {"interval 10", 10, 30, {}, {5, 15, 25}},
      {"a later firing missed is caught up", std::nullopt, 40, {5, 24, 30, 31, 40}, {5, 30}},
      {"never asked at exactly 5: never fires", std::nullopt, 60, {4, 6, 25, 45, 60}, {}},
  };
  for (const Case& c : cases) {
    // A new store per row is needed, since the count and the schedule left by the row before would
    // shift the firings.
    store_ = Prefs::UseMemory();
    if (c.interval) Prefs::SetInt(Framework::C::GameOverCountShowRateKey, *c.interval);
    EXPECT_EQ(RateFirings(c.upTo, c.askAt), c.fired) << c.name;
  }
}

// The mark and the next count, 5 + 20 = 25, must be saved by the firing itself; otherwise a
// restart at the same count would ask again.
TEST_F(Progress, FirstRateFiringMarksTheScheduleAndSavesIt) {
  for (int i = 0; i < 5; ++i) PlayerPrefHelper::AddGameOverCount();
  const int before = saves();
  EXPECT_TRUE(PlayerPrefHelper::CanShowRate());
  EXPECT_GT(saves(), before);
  EXPECT_EQ(std::get<int>(backend().saved.at(Keys::Rate::HasShowRate)), 1);
  EXPECT_EQ(std::get<int>(backend().saved.at(Keys::Rate::NextSessionToShowRate)), 25);
  // Asked again at the same count: not yet due.
  EXPECT_FALSE(PlayerPrefHelper::CanShowRate());
}

// The stored number is raised to 1 before it is counted up, so even INT_MIN completes to 2.
TEST_F(Progress, StoredLevelBelowOneReadsAsTheFirstAndCompletesToTheSecond) {
  for (int stored : {0, -5, INT_MIN}) {
    Prefs::SetInt(Keys::GameConfig::CurrentLevel, stored);
    EXPECT_EQ(PlayerPrefHelper::GetCurrentLevel(), 1) << stored;
    EXPECT_EQ(PlayerPrefHelper::CompleteCurrentLevel(), 2) << stored;
    EXPECT_EQ(Prefs::GetInt(Keys::GameConfig::CurrentLevel), 2) << stored;
  }
}

// Counters stay at INT_MAX instead of wrapping, as signed overflow would be undefined behaviour.
TEST_F(Progress, CountersStopAtTheEndsOfTheIntRange) {
  Prefs::SetInt(Keys::GameConfig::CurrentLevel, INT_MAX);
  EXPECT_EQ(PlayerPrefHelper::CompleteCurrentLevel(), INT_MAX);
  EXPECT_EQ(PlayerPrefHelper::GetCurrentLevel(), INT_MAX);

  Prefs::SetInt(Keys::TotalShowGameOverCount, INT_MAX);
  EXPECT_EQ(PlayerPrefHelper::AddGameOverCount(), INT_MAX);

  // The interval comes from remote configuration: any value may arrive.
  struct Case {
    int count, interval, next;
  };
  // The next count is count plus interval, held within the int range: INT_MAX - 1 + 20 stops at
  // INT_MAX, -10 + INT_MIN stops at INT_MIN, and 100 - 30 gives a plain 70.
  for (const Case c : {Case{INT_MAX - 1, 20, INT_MAX}, Case{INT_MAX, INT_MAX, INT_MAX}, Case{-10, INT_MIN, INT_MIN},
                       Case{100, -30, 70}}) {
    Prefs::SetInt(Keys::TotalShowGameOverCount, c.count);
    Prefs::SetInt(Framework::C::GameOverCountShowRateKey, c.interval);
    // Declining moves the schedule, unlike a rating, which leaves it untouched.
    PlayerPrefHelper::SetShowRateResult(false);
    EXPECT_EQ(Prefs::GetInt(Keys::Rate::NextSessionToShowRate), c.next) << c.count << " + " << c.interval;
  }
}

}  // namespace
