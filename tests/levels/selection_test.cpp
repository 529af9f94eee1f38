#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/constants.h"
#include "levels/level_selection.h"
#include "levels/player_pref_helper.h"
#include "levels/x_random.h"
#include "platform/core/log.h"
#include "platform/data/prefs.h"

using Data::PlayerPrefHelper;
using Gameplay::LevelSelection;
using Utils::XRandom;
namespace GameConfig = C::PlayerPrefKeys::GameConfig;
namespace Prefs = platform::PlayerPrefs;
using Names = std::vector<std::string>;

namespace {

bool Contains(const Names& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}
const Names& Pool(int number) { return C::GameplayConfig::LevelPools().at(number); }
const Names& Defaults() { return C::GameplayConfig::DefaultLevels(); }

class Selection : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = Prefs::UseMemory();
    XRandom::Seed(12345);
  }
  int saves() { return static_cast<platform::MemoryPrefsBackend&>(store_->backend()).saveCount; }
  void StoreLevel(int level) { Prefs::SetInt(GameConfig::CurrentLevel, level); }

  std::shared_ptr<platform::PrefsStore> store_;
};

TEST_F(Selection, FirstStartPlaysTheFirstDefaultLevel) {
  ASSERT_EQ(PlayerPrefHelper::GetCurrentLevelMapId(), "");
  const std::string name = LevelSelection::generateLevelMap();
  EXPECT_EQ(name, "level_easy_1");
  EXPECT_TRUE(store_->values().empty());  // choosing a default level writes nothing
  PlayerPrefHelper::SetCurrentLevelMapId(name);
  EXPECT_EQ(PlayerPrefHelper::GetCurrentLevelMapId(), "level_easy_1");
}

TEST_F(Selection, DefaultLevelsPlayInOrderWithoutWriting) {
  for (int level = 1; level <= 11; ++level) {
    StoreLevel(level);
    EXPECT_EQ(LevelSelection::generateLevelMap(), "level_easy_" + std::to_string(level));
  }
  EXPECT_EQ(saves(), 0);
  EXPECT_EQ(store_->values().size(), 1u);  // only the level number this test wrote
}

// Plays levels 1 to 16 the way the game controller does: the name of the level to
// play is chosen when the previous one completes, and stored at once.
TEST_F(Selection, FreshStoreRunsDefaultsThenPoolsByTheFormula) {
  PlayerPrefHelper::SetCurrentLevelMapId(LevelSelection::generateLevelMap());
  struct Expect {
    int level;
    int pool;      // 0: default level
    int position;  // stored formula position afterwards
  };
  const std::vector<Expect> expected = {
      {12, 1, 0}, {13, 1, 1}, {14, 1, 2}, {15, 2, 3}, {16, 1, 0},
  };
  for (int level = 2; level <= 16; ++level) {
    EXPECT_EQ(PlayerPrefHelper::CompleteCurrentLevel(), level);
    const std::string name = LevelSelection::generateLevelMap();
    PlayerPrefHelper::SetCurrentLevelMapId(name);
    if (level <= 11) {
      EXPECT_EQ(name, "level_easy_" + std::to_string(level));
      EXPECT_EQ(PlayerPrefHelper::GetCurrentPoolIndex(), -1);
      EXPECT_EQ(PlayerPrefHelper::GetIgnoreLevels(), std::nullopt);
      continue;
    }
    const Expect& e = expected[static_cast<std::size_t>(level - 12)];
    SCOPED_TRACE("level " + std::to_string(level) + " drew " + name);
    EXPECT_TRUE(Contains(Pool(e.pool), name));
    EXPECT_EQ(PlayerPrefHelper::GetCurrentPoolIndex(), e.position);
    EXPECT_EQ(PlayerPrefHelper::GetCurrentLevelMapId(), name);
    if (level == 12) {
      // The first draw avoids the default levels and remembers them with the draw.
      EXPECT_FALSE(Contains(Defaults(), name));
      Names ignore = Defaults();
      ignore.push_back(name);
      EXPECT_EQ(PlayerPrefHelper::GetIgnoreLevels(), ignore);
    } else {
      // Pools 3 to 5 are empty, so every later draw starts a new list.
      EXPECT_EQ(PlayerPrefHelper::GetIgnoreLevels(), Names{name});
    }
  }
  // Draws work on copies: the catalogue is as built.
  EXPECT_EQ(Pool(1).size(), 237u);
  EXPECT_EQ(Pool(2).size(), 89u);
  EXPECT_EQ(Pool(2).back(), "level_bonus_45");
}

TEST_F(Selection, FirstPoolDrawNeverGivesADefaultLevel) {
  std::set<std::string> seen;
  for (std::uint32_t seed = 0; seed < 300; ++seed) {
    store_ = Prefs::UseMemory();
    XRandom::Seed(seed);
    StoreLevel(12);
    const std::string name = LevelSelection::generateLevelMap();
    ASSERT_TRUE(Contains(Pool(1), name)) << name;
    ASSERT_FALSE(Contains(Defaults(), name)) << name;
    seen.insert(name);
  }
  EXPECT_GT(seen.size(), 100u);  // draws spread over the 226 candidates
}

TEST_F(Selection, StoredPoolIndexPicksTheNextFormulaPosition) {
  struct Case {
    int stored;
    int position;
    int pool;
  };
  for (const Case& c : std::vector<Case>{{-1, 0, 1}, {0, 1, 1}, {1, 2, 1}, {2, 3, 2}, {3, 0, 1}, {7, 0, 1}}) {
    store_ = Prefs::UseMemory();
    StoreLevel(40);
    Prefs::SetInt(GameConfig::CurrentPoolIndex, c.stored);
    Prefs::SetString(GameConfig::IgnoreLevels, "[]");
    const std::string name = LevelSelection::generateLevelMap();
    EXPECT_EQ(PlayerPrefHelper::GetCurrentPoolIndex(), c.position) << "stored " << c.stored;
    EXPECT_TRUE(Contains(Pool(c.pool), name)) << "stored " << c.stored << " drew " << name;
  }
}

TEST_F(Selection, PoolIndexOutsideTheFormulaFallsBackToADefaultLevel) {
  platform::LogCapture log;
  StoreLevel(30);
  Prefs::SetInt(GameConfig::CurrentPoolIndex, -5);  // next position -4
  const std::string name = LevelSelection::generateLevelMap();
  EXPECT_TRUE(Contains(Defaults(), name)) << name;
  EXPECT_EQ(PlayerPrefHelper::GetCurrentPoolIndex(), -5);  // tried again next time
  // The list made before the draw stays.
  EXPECT_EQ(PlayerPrefHelper::GetIgnoreLevels(), Defaults());
  EXPECT_TRUE(log.Contains("pool draw failed"));
}

TEST_F(Selection, BrokenStoredIgnoreListIsReplacedByTheDefaults) {
  StoreLevel(12);
  Prefs::SetString(GameConfig::IgnoreLevels, "[\"level_easy_1\",");
  const std::string name = LevelSelection::generateLevelMap();
  EXPECT_FALSE(Contains(Defaults(), name));
  Names ignore = Defaults();
  ignore.push_back(name);
  EXPECT_EQ(PlayerPrefHelper::GetIgnoreLevels(), ignore);
}

// A small catalogue where what is left of a pool is known exactly.
struct SmallCatalogue {
  Names defaults{"a1", "a2"};
  C::GameplayConfig::LevelPoolMap pools{{1, {"a1", "a2", "b1", "b2"}}, {2, {"c1"}}, {3, {"x", "x", "y"}}};
  std::vector<int> formula{1, 2};
  LevelSelection::Catalogue get() const { return {defaults, pools, formula}; }
};

TEST_F(Selection, StoredIgnoreListIsKeptWhileEveryPoolHasLevelsLeft) {
  const SmallCatalogue small;
  PlayerPrefHelper::SaveIgnoreLevels({"b1", "zz"});
  const int before = saves();
  EXPECT_EQ(LevelSelection::resetIgnoreLevelsIfAny(small.get()), (Names{"b1", "zz"}));
  EXPECT_EQ(saves(), before);  // not written again

  PlayerPrefHelper::SaveIgnoreLevels({"b1", "c1"});  // empties pool 2
  EXPECT_EQ(LevelSelection::resetIgnoreLevelsIfAny(small.get()), Names{});
  EXPECT_EQ(Prefs::GetString(GameConfig::IgnoreLevels), "[]");
}

TEST_F(Selection, DrawAvoidsTheIgnoreListThenStartsOverWhenAPoolRunsOut) {
  const SmallCatalogue small;
  StoreLevel(5);
  PlayerPrefHelper::SaveIgnoreLevels({"a1", "a2", "b1"});
  EXPECT_EQ(LevelSelection::generateLevelMap(small.get()), "b2");  // the only one left
  EXPECT_EQ(PlayerPrefHelper::GetIgnoreLevels(), (Names{"a1", "a2", "b1", "b2"}));
  EXPECT_EQ(PlayerPrefHelper::GetCurrentPoolIndex(), 0);

  // Pool 1 is now used up: the list starts over, and position 1 names pool 2.
  EXPECT_EQ(LevelSelection::generateLevelMap(small.get()), "c1");
  EXPECT_EQ(PlayerPrefHelper::GetIgnoreLevels(), Names{"c1"});
  EXPECT_EQ(PlayerPrefHelper::GetCurrentPoolIndex(), 1);
}

TEST_F(Selection, IgnoringANameRemovesOnlyItsFirstCopy) {
  SmallCatalogue small;
  small.formula = {3};
  StoreLevel(5);
  PlayerPrefHelper::SaveIgnoreLevels({"x", "y"});
  EXPECT_EQ(LevelSelection::generateLevelMap(small.get()), "x");
}

TEST_F(Selection, EmptyOrUnknownPoolFallsBackWithoutMovingThePosition) {
  platform::LogCapture log;
  for (int pool : {4, 9}) {
    store_ = Prefs::UseMemory();
    SmallCatalogue small;
    small.pools[4] = {};
    small.formula = {pool};
    StoreLevel(5);
    Prefs::SetString(GameConfig::IgnoreLevels, "[]");
    const std::string name = LevelSelection::generateLevelMap(small.get());
    EXPECT_TRUE(Contains(small.defaults, name)) << "pool " << pool << " gave " << name;
    EXPECT_EQ(PlayerPrefHelper::GetCurrentPoolIndex(), -1);
  }
}

TEST(XRandomTest, RangeIsUniformOverMinToMaxExcluded) {
  XRandom::Seed(7);
  std::vector<int> counts(5, 0);
  for (int i = 0; i < 5000; ++i) {
    const int r = XRandom::Range(-2, 3);
    ASSERT_GE(r, -2);
    ASSERT_LT(r, 3);
    ++counts[static_cast<std::size_t>(r + 2)];
  }
  for (int c : counts) EXPECT_NEAR(c, 1000, 150);
}

TEST(XRandomTest, DegenerateRanges) {
  for (int i = 0; i < 100; ++i) ASSERT_EQ(XRandom::Range(0, 1), 0);
  EXPECT_EQ(XRandom::Range(4, 4), 4);
  EXPECT_EQ(XRandom::Range(0, 0), 0);
  EXPECT_THROW(XRandom::Range(3, 2), std::out_of_range);
  const int wide = XRandom::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(XRandomTest, SeedRepeatsTheSequence) {
  auto draw = [] {
    std::vector<int> v;
    for (int i = 0; i < 20; ++i) v.push_back(XRandom::Range(0, 1000));
    return v;
  };
  XRandom::Seed(99);
  const auto first = draw();
  XRandom::Seed(99);
  EXPECT_EQ(draw(), first);
}

}  // namespace
