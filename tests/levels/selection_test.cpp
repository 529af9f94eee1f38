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
  Names drawn;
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
      // Every draw joins the list: the empty pools 3 to 5 are not drawn from and do
      // not start it over.
      drawn.push_back(name);
      EXPECT_EQ(PlayerPrefHelper::GetIgnoreLevels(), drawn);
    }
    if (level == 12) drawn = *PlayerPrefHelper::GetIgnoreLevels();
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
  EXPECT_EQ(LevelSelection::resetIgnoreLevelsIfAny(small.get()), small.defaults);
  EXPECT_EQ(Prefs::GetString(GameConfig::IgnoreLevels), "[\"a1\",\"a2\"]");
}

TEST_F(Selection, OnlyPoolsTheFormulaDrawsFromCanStartTheListOver) {
  SmallCatalogue small;
  small.pools[4] = {};  // never drawn from
  PlayerPrefHelper::SaveIgnoreLevels({"x", "x", "y"});  // pool 3 used up, also not drawn from
  EXPECT_EQ(LevelSelection::resetIgnoreLevelsIfAny(small.get()), (Names{"x", "x", "y"}));

  small.formula = {1, 3};
  EXPECT_EQ(LevelSelection::resetIgnoreLevelsIfAny(small.get()), small.defaults);
}

// The game's own catalogue, played from a new installation until pool 1 runs out:
// no level comes back before then, no default level after the eleventh, and the
// start-over still avoids the default levels.
TEST_F(Selection, NoLevelRepeatsUntilItsPoolRunsOut) {
  PlayerPrefHelper::SetCurrentLevelMapId(LevelSelection::generateLevelMap());
  std::set<std::string> played{PlayerPrefHelper::GetCurrentLevelMapId()};
  // Pool 1 is drawn three times in four: its 226 levels last 301 draws.
  const int firstPool = static_cast<int>(Pool(1).size() - Defaults().size());
  const int draws = (firstPool - 1) / 3 * 4 + (firstPool - 1) % 3 + 1;
  for (int level = 2; level <= 11 + draws; ++level) {
    const std::string name = LevelSelection::AdvanceLevel();
    ASSERT_TRUE(played.insert(name).second) << "level " << level << " repeats " << name;
    if (level > 11) {
      ASSERT_FALSE(Contains(Defaults(), name)) << "level " << level;
    }
  }
  // Pool 1 has run out: the next draws start over, still without a default level.
  for (int more = 0; more < 40; ++more) {
    const std::string name = LevelSelection::AdvanceLevel();
    ASSERT_FALSE(Contains(Defaults(), name)) << name;
  }
  const std::string stored = Prefs::GetString(GameConfig::IgnoreLevels);
  EXPECT_EQ(stored.rfind("[\"level_easy_1\",\"level_easy_2\",", 0), 0u) << stored;
}

TEST_F(Selection, DrawAvoidsTheIgnoreListThenStartsOverWhenAPoolRunsOut) {
  const SmallCatalogue small;
  StoreLevel(5);
  PlayerPrefHelper::SaveIgnoreLevels({"a1", "a2", "b1"});
  EXPECT_EQ(LevelSelection::generateLevelMap(small.get()), "b2");  // the only one left
  EXPECT_EQ(PlayerPrefHelper::GetIgnoreLevels(), (Names{"a1", "a2", "b1", "b2"}));
  EXPECT_EQ(PlayerPrefHelper::GetCurrentPoolIndex(), 0);

  // Pool 1 is now used up: the list starts over from the defaults, and position 1
  // names pool 2.
  EXPECT_EQ(LevelSelection::generateLevelMap(small.get()), "c1");
  EXPECT_EQ(PlayerPrefHelper::GetIgnoreLevels(), (Names{"a1", "a2", "c1"}));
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

// A store whose process is killed after `limit` saves: later saves never reach it.
class KilledAfterSaves : public platform::PrefsBackend {
 public:
  KilledAfterSaves(platform::PrefMap start, int limit) : written(std::move(start)), _limit(limit) {}
  platform::PrefMap Load() override { return written; }
  bool Save(const platform::PrefMap& values) override {
    if (saves++ < _limit) written = values;
    return true;
  }
  platform::PrefMap written;
  int saves = 0;

 private:
  int _limit;
};

struct Progress {
  int level, poolIndex;
  std::string map, ignore;
  bool operator==(const Progress&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Progress& p) {
  return out << "level " << p.level << " " << p.map << " pool " << p.poolIndex;
}

// What a restarted game reads from `values`.
Progress Reopened(const platform::PrefMap& values) {
  Prefs::Use(std::make_shared<platform::PrefsStore>(std::make_shared<KilledAfterSaves>(values, 0)));
  return {PlayerPrefHelper::GetCurrentLevel(), PlayerPrefHelper::GetCurrentPoolIndex(),
          PlayerPrefHelper::GetCurrentLevelMapId(), Prefs::GetString(GameConfig::IgnoreLevels)};
}

TEST_F(Selection, KillAtAnySaveOfALevelChangeNeitherReplaysNorSkipsALevel) {
  // Level changes within the defaults, into the first pool draw, between pools.
  for (int finished : {5, 11, 12, 14, 15}) {
    XRandom::Seed(7);
    LevelSelection::CurrentLevelMapId();
    while (PlayerPrefHelper::GetCurrentLevel() < finished) LevelSelection::AdvanceLevel();
    const platform::PrefMap playing = store_->values();
    const Progress before = Reopened(playing);

    // The change with every save made.
    auto whole = std::make_shared<KilledAfterSaves>(playing, std::numeric_limits<int>::max());
    Prefs::Use(std::make_shared<platform::PrefsStore>(whole));
    XRandom::Seed(99);
    LevelSelection::AdvanceLevel();
    const Progress after = Reopened(whole->written);
    ASSERT_EQ(after.level, finished + 1);
    ASSERT_NE(after.map, before.map);

    for (int limit = 0; limit <= whole->saves; ++limit) {
      auto killed = std::make_shared<KilledAfterSaves>(playing, limit);
      Prefs::Use(std::make_shared<platform::PrefsStore>(killed));
      XRandom::Seed(99);
      LevelSelection::AdvanceLevel();
      const Progress reopened = Reopened(killed->written);
      EXPECT_TRUE(reopened == before || reopened == after)
          << "finished level " << finished << ", killed after " << limit << " saves: " << reopened;
    }
    store_ = Prefs::UseMemory();
  }
}

TEST_F(Selection, StoredNameOutsideTheCatalogueIsChosenAgainForTheStoredLevel) {
  struct Case {
    int level;
    std::string stored;
  };
  const std::string huge = std::string(1 << 20, 'x') + "\n\x1b[31m";
  for (const Case& c : {Case{3, "level_easy_999"}, Case{3, "../secret"}, Case{3, "level_easy_3\n"}, Case{3, huge},
                        Case{12, "level_retired_5"}}) {
    store_ = Prefs::UseMemory();
    StoreLevel(c.level);
    Prefs::SetString(GameConfig::CurrentLevelMapId, c.stored);
    platform::LogCapture log;
    const std::string name = LevelSelection::CurrentLevelMapId();
    const std::string what = c.stored.substr(0, 20);
    if (c.level == 3) {
      EXPECT_EQ(name, "level_easy_3") << what;
    } else {
      EXPECT_TRUE(Contains(Pool(1), name) && !Contains(Defaults(), name)) << what << ": " << name;
    }
    EXPECT_EQ(PlayerPrefHelper::GetCurrentLevelMapId(), name) << what;
    EXPECT_EQ(saves(), 1) << what;
    ASSERT_EQ(log.Lines().size(), 1u) << what;
    const std::string& line = log.Lines()[0].text;
    EXPECT_EQ(log.Lines()[0].level, platform::LogLevel::Warning);
    EXPECT_LT(line.size(), 200u) << line;
    EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }))
        << line;
  }

  // A catalogue name is played as stored, and nothing is written.
  store_ = Prefs::UseMemory();
  StoreLevel(3);
  Prefs::SetString(GameConfig::CurrentLevelMapId, "level_easy_7");
  EXPECT_EQ(LevelSelection::CurrentLevelMapId(), "level_easy_7");
  EXPECT_EQ(saves(), 0);
}

// A stored level whose file is broken: chosen again, stored, logged; never the broken
// one again. The fixed first levels draw the same name, so another level serves.
TEST_F(Selection, AStoredLevelWhoseFileIsBrokenIsChosenAgain) {
  struct Case {
    int level;
    std::string stored;
    std::set<std::string> broken;
  };
  const Case cases[] = {
      {1, Defaults()[0], {Defaults()[0]}},                      // the first level, its file broken
      {40, Pool(1)[0], {Pool(1)[0]}},                           // a pool level
      {40, Pool(1)[0], std::set<std::string>(Pool(1).begin(), Pool(1).end())},  // its whole pool
  };
  for (const Case& c : cases) {
    Prefs::UseMemory();
    StoreLevel(c.level);
    PlayerPrefHelper::SetCurrentLevelMapId(c.stored);
    platform::LogCapture log;
    std::string name;
    const std::string loaded = LevelSelection::LoadCurrentLevel(
        [&](const std::string& level) {
          if (c.broken.count(level)) throw std::runtime_error("not a level file");
          return level;
        },
        name);
    EXPECT_EQ(loaded, name) << c.stored;
    EXPECT_EQ(c.broken.count(name), 0u) << c.stored;
    EXPECT_EQ(PlayerPrefHelper::GetCurrentLevelMapId(), name) << "stored at once";
    EXPECT_TRUE(log.Contains("cannot be loaded")) << c.stored;
  }
  // No level loads: the error reaches the caller.
  std::string name;
  EXPECT_THROW(LevelSelection::LoadCurrentLevel(
                   [](const std::string&) -> std::string { throw std::runtime_error("disk gone"); }, name),
               std::runtime_error);
}

}  // namespace
