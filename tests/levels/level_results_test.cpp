/*
 * Checks the table of par values per level and the store of the player's best roll counts. The
 * table is text with one level and its par on a line; it is parsed, formatted and looked up
 * through whichever resource provider is installed. Best results live in the preferences under a
 * key made from the level name, and are saved only when they improve. Tests that swap the provider
 * reload the table afterwards and put the old one back the same way.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/constants.h"
#include "levels/level_par.h"
#include "levels/level_results.h"
#include "platform/data/prefs.h"
#include "platform/data/resources.h"

using Data::LevelPar;
using Data::LevelResults;

namespace {

TEST(LevelParTable, ReadsWhatItWritesInTierAndNumberOrder) {
  // Listed out of order on purpose; a plain text sort would also put level_easy_10 before
  // level_easy_2.
  const LevelPar::Table table{{"level_hard_1", 30}, {"level_easy_10", 9}, {"level_easy_2", 2}, {"level_bonus_3", 12}};
  const std::string text = LevelPar::Format(table);
  EXPECT_EQ(LevelPar::Parse(text), table);
  // Easy before hard before bonus, and 2 before 10: one level's change is one line's.
  const std::size_t e2 = text.find("level_easy_2 2\n"), e10 = text.find("level_easy_10 9\n");
  const std::size_t h1 = text.find("level_hard_1 30\n"), b3 = text.find("level_bonus_3 12\n");
  // Checking the last position is enough: npos is the largest size_t, so the chain of strict
  // comparisons below fails if an earlier line was not found.
  ASSERT_NE(b3, std::string::npos);
  EXPECT_LT(e2, e10);
  EXPECT_LT(e10, h1);
  EXPECT_LT(h1, b3);
}

TEST(LevelParTable, RefusesBrokenLinesNamingThem) {
  EXPECT_EQ(LevelPar::Parse("# comment\n\n  level_easy_1 4 \r\n"), (LevelPar::Table{{"level_easy_1", 4}}));
  for (const char* text : {"level_easy_1\n", "level_easy_1 0\n", "level_easy_1 -3\n", "level_easy_1 4x\n",
                           "level_easy_1 4\nlevel_easy_1 5\n", "../secret 4\n", "level_easy_01 4\n"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(LevelPar::Parse(text), std::invalid_argument);
  }
  try {
    LevelPar::Parse("level_easy_1 4\nlevel_easy_2 zero\n");
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
  }
}

// The shipped table has a par for every level the game can pick.
TEST(LevelParTable, ShippedTableCoversTheCatalogue) {
  // The provider is shared by the whole program, and Reload must follow the swap so that the
  // lookups use the new source. The checks below are EXPECT, not ASSERT, because a failed ASSERT
  // would return before the old provider is restored.
  auto previous = platform::Resources::SetProvider(std::make_shared<platform::FolderResourceProvider>(TESSARY_ASSETS_DIR));
  LevelPar::Reload();
  std::size_t checked = 0;
  for (const std::string& name : C::GameplayConfig::DefaultLevels()) {
    EXPECT_TRUE(LevelPar::Of(name)) << name;
    ++checked;
  }
  for (const auto& [pool, names] : C::GameplayConfig::LevelPools()) {
    for (const std::string& name : names) {
      EXPECT_TRUE(LevelPar::Of(name)) << name;
      ++checked;
    }
  }
  // The default levels number eleven, so a larger count shows that pool names were visited too and
  // the loops did not pass on empty lists.
  EXPECT_GT(checked, 11u);
  platform::Resources::SetProvider(previous);
  LevelPar::Reload();
}

TEST(LevelParTable, NoTableMeansNoPar) {
  struct Nothing : platform::ResourceProvider {
    std::optional<std::string> LoadText(std::string_view) override { return std::nullopt; }
  };
  auto previous = platform::Resources::SetProvider(std::make_shared<Nothing>());
  LevelPar::Reload();
  EXPECT_EQ(LevelPar::Of("level_easy_1"), std::nullopt);
  platform::Resources::SetProvider(previous);
  LevelPar::Reload();
}

// Each test gets an empty in-memory store, so no best result carries over from another test. The
// cast in saves() relies on UseMemory having installed a MemoryPrefsBackend.
class BestResults : public ::testing::Test {
 protected:
  void SetUp() override { store_ = platform::PlayerPrefs::UseMemory(); }
  int saves() { return static_cast<platform::MemoryPrefsBackend&>(store_->backend()).saveCount; }
  std::shared_ptr<platform::PrefsStore> store_;
};

// Fewer rolls are better. Of the counts 12, 15, 12 and 9 only the first and the last are written,
// which makes two saves.
TEST_F(BestResults, APlayAgainKeepsTheBetterResultAndSavesOnlyAnImprovement) {
  EXPECT_EQ(LevelResults::BestRolls("level_easy_5"), std::nullopt);
  EXPECT_EQ(LevelResults::Record("level_easy_5", 12), 12);
  EXPECT_EQ(saves(), 1);
  EXPECT_EQ(LevelResults::Record("level_easy_5", 15), 12);  // worse: kept
  EXPECT_EQ(LevelResults::Record("level_easy_5", 12), 12);  // equal: nothing to write
  EXPECT_EQ(saves(), 1);
  EXPECT_EQ(LevelResults::Record("level_easy_5", 9), 9);
  EXPECT_EQ(saves(), 2);
  EXPECT_EQ(LevelResults::BestRolls("level_easy_5"), 9);
  EXPECT_EQ(LevelResults::BestRolls("level_easy_6"), std::nullopt);  // per level
  EXPECT_EQ(store_->GetInt("best_rolls_level_easy_5"), 9);
}

// A count of 0 is refused before anything is stored. The damaged -4 must be treated as absent,
// since comparing it as a number would make it beat 20 and any other real result.
TEST_F(BestResults, NoCountIsNoResultAndADamagedValueReadsAsNone) {
  EXPECT_EQ(LevelResults::Record("level_easy_5", 0), std::nullopt);
  EXPECT_FALSE(store_->HasKey("best_rolls_level_easy_5"));
  store_->SetInt("best_rolls_level_easy_5", -4);
  EXPECT_EQ(LevelResults::BestRolls("level_easy_5"), std::nullopt);
  EXPECT_EQ(LevelResults::Record("level_easy_5", 20), 20);
}

}  // namespace
