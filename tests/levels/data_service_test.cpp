/*
 * Tests how DataService loads levels by name, caches them and reports failures. The fixture swaps
 * the global resource provider for one that reads the test data folder and records requests, so a
 * test can tell a cached answer or a name refused early from a real lookup. Error texts are
 * compared in full through NotFoundMessage.
 */
#include "levels/data_service.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/data/resources.h"
#include "util/errors.h"

namespace {
using Data::DataService;

// Serves "Levels/<name>" from tests/data/levels/<name>.json and notes every request.
class CountingProvider : public platform::ResourceProvider {
 public:
  std::optional<std::string> LoadText(std::string_view path) override {
    // Recorded before the prefix check, so a path that is then refused still shows up in the list.
    // The entry is a copy and does not depend on the caller's buffer.
    requests.emplace_back(path);
    const std::string_view prefix = "Levels/";
    if (path.substr(0, prefix.size()) != prefix) return std::nullopt;
    return _files.LoadText(path.substr(prefix.size()));
  }
  std::vector<std::string> requests;

 private:
  platform::FolderResourceProvider _files{TESSARY_TEST_DATA "/levels"};
};

class DataServiceTest : public ::testing::Test {
 protected:
  // The provider is global state: SetProvider hands back the one it replaces, and TearDown must
  // put that back or later tests would read from this folder.
  void SetUp() override { _previous = platform::Resources::SetProvider(provider); }
  void TearDown() override { platform::Resources::SetProvider(_previous); }

  // The message of the invalid-operation error GetLevelData raises for `name`.
  std::string NotFoundMessage(const std::string& name) {
    // Only the invalid-operation error is turned into text; an exception of an unrelated type
    // escapes and fails the test.
    try {
      service.GetLevelData(name);
    } catch (const Utils::InvalidOperationError& e) {
      return e.what();
    }
    return "(no error)";
  }

  std::shared_ptr<CountingProvider> provider = std::make_shared<CountingProvider>();
  DataService service;

 private:
  std::shared_ptr<platform::ResourceProvider> _previous;
};

TEST_F(DataServiceTest, LoadsOnceAndReturnsTheSameRecord) {
  const Data::MapData& first = service.GetLevelData("level_easy_1");
  const Data::MapData& second = service.GetLevelData("level_easy_1");
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(provider->requests, std::vector<std::string>{"Levels/level_easy_1"});
  EXPECT_EQ(first.Size, glm::ivec2(3, 2));
  // Size is width then height, while BoardMatrix is indexed by row first: 3 by 2 means two rows of
  // three.
  EXPECT_EQ(first.BoardMatrix, (std::vector<std::vector<std::int32_t>>{{1, 0, 2}, {0, 3, 0}}));
  ASSERT_EQ(first.MainObjects->size(), 2u);
  EXPECT_EQ((*first.MainObjects)[0].Type, Data::ObjectType::Box);
  EXPECT_EQ((*first.MainObjects)[1].Type, Data::ObjectType::ExitPoint);
  EXPECT_EQ((*first.MainObjects)[1].State, 1);
}

TEST_F(DataServiceTest, MissingLevelRaisesLevelNotFound) {
  // This name has a valid form, so it does reach the provider, once, and fails only because no
  // file is found.
  EXPECT_EQ(NotFoundMessage("level_easy_2"), "level not found level_easy_2");
  EXPECT_EQ(provider->requests, std::vector<std::string>{"Levels/level_easy_2"});
}

TEST_F(DataServiceTest, NamesOutsideTheCatalogueFormTouchNoFile) {
  for (const std::string name : {"", "..", "../level_easy_1", "level_easy_1/../../secret",
                                 "/etc/passwd", "level_easy_01", "level_easy_1.json",
                                 "Levels/level_easy_1", "level_easy_1 "}) {
    EXPECT_EQ(NotFoundMessage(name), "level not found " + name);
  }
  // An empty list shows that the names were refused before the provider was asked, not that the
  // lookup failed.
  EXPECT_TRUE(provider->requests.empty());
}

TEST_F(DataServiceTest, OddNameIsShownQuotedShortAndWithoutControlCharacters) {
  const std::string huge = std::string(1 << 20, 'x');
  struct Case {
    std::string name, message;
  };
  // The long name is 1 << 20 = 1048576 bytes, cut to 48 characters with its full size appended.
  // The newline becomes the four visible characters \x0a, so the message stays on one line.
  for (const Case& c : {Case{huge, "level not found \"" + std::string(48, 'x') + "\"... (1048576 bytes)"},
                        Case{"level_easy_1\n[error] forged", "level not found \"level_easy_1\\x0a[error] forged\""},
                        Case{"a\"b\x1b[31m", "level not found \"a\\\"b\\x1b[31m\""}}) {
    EXPECT_EQ(NotFoundMessage(c.name), c.message);
  }
  EXPECT_TRUE(provider->requests.empty());
}

TEST_F(DataServiceTest, DamagedFileIsNotCachedAndIsTriedAgain) {
  EXPECT_THROW(service.GetLevelData("level_hard_1"), Utils::FormatError);
  EXPECT_THROW(service.GetLevelData("level_hard_1"), Utils::FormatError);
  EXPECT_EQ(provider->requests.size(), 2u);
}

TEST_F(DataServiceTest, InitWaitsForTheEndOfTheFrameOnce) {
  platform::Routine init = service.Init();
  // The first MoveNext runs up to the yield and returns true; the second finds nothing more to
  // wait for and returns false.
  ASSERT_TRUE(init.MoveNext());
  EXPECT_EQ(init.Current().kind(), platform::Yielded::Kind::EndOfFrame);
  EXPECT_FALSE(init.MoveNext());
}

}  // namespace
