/*
 * Pins the colour tables and the level catalogue that the game reads as constants. Expected level
 * lists are rebuilt from a prefix and a number range and compared whole, so a missing, extra or
 * moved name fails. The name check is tested from both sides: against the catalogue's own names
 * and against a table of near misses.
 */
#include "app/constants.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace cfg = C::GameplayConfig;

// The tables count from 0 while the colour names count from 1, so index 7 must give Color8 and
// ColorTile8.
TEST(Colours, IndexPicksTheMatchingCubeAndTileColour) {
  EXPECT_EQ(cfg::CubeColors[0], cfg::Color1);
  EXPECT_EQ(cfg::TileColors[0], cfg::ColorTile1);
  EXPECT_EQ(cfg::CubeColors[7], cfg::Color8);
  EXPECT_EQ(cfg::TileColors[7], cfg::ColorTile8);
}

TEST(Colours, BytesAreDividedBy255) {
  // Exact comparison works only while the constants use the same float division, such as 110 /
  // 255.0f; rounded decimals could miss by a bit.
  EXPECT_EQ(cfg::Color1, glm::vec4(110 / 255.0f, 207 / 255.0f, 198 / 255.0f, 1.0f));
  EXPECT_EQ(cfg::ColorTile8, glm::vec4(198 / 255.0f, 46 / 255.0f, 151 / 255.0f, 1.0f));
}

// Both ends are included, so 1 to 11 gives eleven names; a first above last gives an empty list.
std::vector<std::string> Range(const std::string& prefix, int first, int last) {
  std::vector<std::string> out;
  for (int n = first; n <= last; ++n) out.push_back(prefix + std::to_string(n));
  return out;
}

TEST(LevelCatalogue, DefaultLevelsAreEasyOneToEleven) {
  EXPECT_EQ(cfg::DefaultLevels(), Range("level_easy_", 1, 11));
}

TEST(LevelCatalogue, PoolOneBeginsWithTheDefaultLevels) {
  const auto& pool1 = cfg::LevelPools().at(1);
  std::vector<std::string> expected = Range("level_easy_", 1, 197);
  for (const auto& name : Range("level_bonus_", 1, 40)) expected.push_back(name);
  EXPECT_EQ(pool1, expected);
  // 197 easy and 40 bonus levels make 237. Stopping here on a wrong size also protects the next
  // line, which reads as many names from pool1 as DefaultLevels holds.
  ASSERT_EQ(pool1.size(), 237u);
  EXPECT_TRUE(std::equal(cfg::DefaultLevels().begin(), cfg::DefaultLevels().end(), pool1.begin()));
}

TEST(LevelCatalogue, PoolTwoKeepsBonus45Last) {
  const auto& pool2 = cfg::LevelPools().at(2);
  std::vector<std::string> expected = Range("level_hard_", 1, 46);
  for (const auto& name : Range("level_bonus_", 41, 44)) expected.push_back(name);
  for (const auto& name : Range("level_bonus_", 46, 83)) expected.push_back(name);
  // Level 45 is left out of the two ranges and added last: 46 + 4 + 38 + 1 = 89 names, so it sits
  // at index 88.
  expected.push_back("level_bonus_45");
  EXPECT_EQ(pool2, expected);
  ASSERT_EQ(pool2.size(), 89u);
  EXPECT_EQ(pool2[88], "level_bonus_45");
}

TEST(LevelCatalogue, PoolsEnumerateOneToFiveAndThreeToFiveAreEmpty) {
  std::vector<int> numbers;
  for (const auto& [number, names] : cfg::LevelPools()) {
    numbers.push_back(number);
    if (number >= 3) {
      EXPECT_TRUE(names.empty()) << number;
    }
  }
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5}));
  // The formula names only pools 1 and 2, the ones with levels; an entry of 3 to 5 would point at
  // an empty pool.
  EXPECT_EQ(cfg::PoolFormula(), (std::vector<int>{1, 1, 1, 2}));
}

TEST(LevelCatalogue, IsBuiltOnce) {
  // Equal addresses mean each call returns the same object, so iterators from two separate calls,
  // as in the pool one test, belong together.
  EXPECT_EQ(&cfg::LevelPools(), &cfg::LevelPools());
  EXPECT_EQ(&cfg::DefaultLevels(), &cfg::DefaultLevels());
}

TEST(LevelCatalogue, EveryCatalogueNameHasTheLevelNameForm) {
  for (const auto& [number, names] : cfg::LevelPools()) {
    for (const auto& name : names) EXPECT_TRUE(cfg::IsLevelName(name)) << name;
  }
}

TEST(LevelCatalogue, NameForm) {
  struct Case {
    const char* name;
    bool ok;
  };
  // The number has no leading zero or sign, and the whole text must match, so a trailing space or
  // newline fails. Form is all that counts: level_easy_1000 passes although pool one stops at 197.
  const Case cases[] = {
      {"level_easy_1", true},      {"level_hard_46", true},      {"level_bonus_83", true},
      {"level_easy_1000", true},   {"level_easy_0", false},      {"level_easy_01", false},
      {"level_easy_", false},      {"level_easy_1a", false},     {"level_easy_-1", false},
      {"level_easy_+1", false},    {"level_medium_1", false},    {"Level_easy_1", false},
      {"level_easy_1 ", false},    {" level_easy_1", false},     {"level_easy_1.json", false},
      {"../level_easy_1", false},  {"level_easy_1/../x", false}, {"/etc/passwd", false},
      {"..", false},               {"", false},                  {"level_easy_1\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(cfg::IsLevelName(c.name), c.ok) << '"' << c.name << '"';
}

}  // namespace
