/*
 * Checks how a finished level is judged and worded: stars from rolls against par, the texts for
 * the HUD and banner, and the stored personal best. The text tests fill a LevelResult by hand,
 * while the FinishLevel tests get theirs from Score::Finish, which also updates the saved best and
 * the result that Score::Last returns. Those tests share global state, so the fixture swaps in
 * memory prefs and a tiny par table, then puts the provider back.
 */
#include "gameplay/level_score.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "levels/level_par.h"
#include "levels/level_results.h"
#include "platform/data/prefs.h"
#include "platform/data/resources.h"

namespace Gameplay {
namespace {

// For par 11 a fifth is 2.2, rounded up to 3, so 14 rolls still earn two stars and 15 earn one.
// For par 1 the minimum of two applies, so the limit is 3.
TEST(Stars, ThreeAtParTwoWithinTheMarginOneBeyond) {
  struct Case {
    int par, rolls, stars;
  };
  // The margin is a fifth of par rounded up, at least two rolls.
  for (const Case c : {Case{1, 1, 3}, {1, 3, 2}, {1, 4, 1}, {7, 7, 3}, {7, 9, 2}, {7, 10, 1}, {10, 12, 2},
                       {11, 14, 2}, {11, 15, 1}, {13, 16, 2}, {13, 17, 1}, {33, 40, 2}, {33, 41, 1}}) {
    SCOPED_TRACE("par " + std::to_string(c.par) + ", rolls " + std::to_string(c.rolls));
    EXPECT_EQ(Score::Stars(c.rolls, c.par), c.stars);
  }
}

TEST(ScoreTexts, CountsAndBest) {
  EXPECT_EQ(Score::HudText(0, 7), "ROLLS 0 \u00B7 PAR 7");
  EXPECT_EQ(Score::HudText(3, std::nullopt), "ROLLS 3");
  LevelResult r;
  r.rolls = 1;
  r.par = 1;
  // The number after "best" is the par, not the player's own best, which PersonalText shows.
  EXPECT_EQ(Score::BannerText(r), "1 roll \u00B7 best 1");
  r.rolls = 12;
  r.par = 9;
  EXPECT_EQ(Score::BannerText(r), "12 rolls \u00B7 best 9");
  r.par.reset();
  EXPECT_EQ(Score::BannerText(r), "12 rolls");
  r.skipped = true;
  EXPECT_EQ(Score::BannerText(r), "");
}

TEST(ScoreTexts, ThePlayersOwnBestOnceTheLevelWasFinishedBefore) {
  struct Case {
    std::optional<int> before, best;
    bool skipped;
    const char* text;
  } cases[] = {
      {std::nullopt, 8, false, ""},      // a first finish: the count is the best
      {10, 10, false, "your best: 10"},  // no better than before
      {10, 8, false, "your best: 8 (was 10)"},
      {10, 10, true, ""},                // a skip shows no result at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LevelResult r;
    r.rolls = 12;
    r.before = c.before;
    r.best = c.best;
    r.skipped = c.skipped;
    // The 12 rolls never appear in the text; the second and fourth cases differ only in the skip
    // flag, which alone blanks it.
    EXPECT_EQ(Score::PersonalText(r), c.text);
  }
}

class FinishLevel : public ::testing::Test {
 protected:
  struct Table : platform::ResourceProvider {
    std::optional<std::string> LoadText(std::string_view path) override {
      // One level has a par; other paths answer as if the resource were absent.
      if (path == Data::LevelPar::ResourcePath) return "level_easy_4 6\n";
      return std::nullopt;
    }
  };
  void SetUp() override {
    store_ = platform::PlayerPrefs::UseMemory();
    previous_ = platform::Resources::SetProvider(std::make_shared<Table>());
    // Reload must follow the provider swap, or the pars would be read from the previous provider.
    Data::LevelPar::Reload();
  }
  void TearDown() override {
    platform::Resources::SetProvider(previous_);
    // Again after the swap, so later tests get the pars of the restored provider.
    Data::LevelPar::Reload();
    Score::SetLast(std::nullopt);
  }
  std::shared_ptr<platform::PrefsStore> store_;
  std::shared_ptr<platform::ResourceProvider> previous_;
};

TEST_F(FinishLevel, ScoresKeepsTheBestAndLeavesItForTheBanner) {
  LevelResult r = Score::Finish("level_easy_4", 8, false);
  EXPECT_EQ(r.par, 6);
  // A fifth of par 6 rounds up to 2, so 8 rolls are the most that still earn two stars.
  EXPECT_EQ(r.stars, 2);
  EXPECT_EQ(r.best, 8);
  EXPECT_EQ(r.before, std::nullopt);
  ASSERT_TRUE(Score::Last());
  EXPECT_EQ(Score::Last()->rolls, 8);

  r = Score::Finish("level_easy_4", 6, false);
  EXPECT_EQ(r.stars, 3);
  EXPECT_EQ(r.best, 6);
  EXPECT_EQ(r.before, 8);
  r = Score::Finish("level_easy_4", 14, false);  // a worse replay keeps the best
  // Stars judge this finish, not the stored best: 14 rolls earn one although the best stays at 6.
  EXPECT_EQ(r.stars, 1);
  EXPECT_EQ(r.best, 6);
  EXPECT_EQ(Data::LevelResults::BestRolls("level_easy_4"), 6);
}

TEST_F(FinishLevel, ASkipEarnsNothingAndStoresNothing) {
  // Two rolls would beat par 6 and set a record, so only the skip flag can account for the empty
  // result.
  const LevelResult r = Score::Finish("level_easy_4", 2, true);
  EXPECT_TRUE(r.skipped);
  EXPECT_EQ(r.stars, 0);
  EXPECT_EQ(Score::BannerText(r), "");
  EXPECT_EQ(Data::LevelResults::BestRolls("level_easy_4"), std::nullopt);
}

TEST_F(FinishLevel, ALevelWithoutParShowsItsCountWithoutStars) {
  const LevelResult r = Score::Finish("level_hard_2", 20, false);
  EXPECT_EQ(r.par, std::nullopt);
  EXPECT_EQ(r.stars, 0);
  EXPECT_EQ(r.best, 20);
}

}  // namespace
}  // namespace Gameplay
