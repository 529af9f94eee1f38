#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/data/atomic_file.h"
#include "platform/core/log.h"
#include "platform/data/prefs.h"
#include "support/temp_folder.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

using testsupport::TempFolder;

TEST(Prefs, DefaultsAndTypeMismatchGiveTheDefault) {
  PrefsStore store(std::make_shared<MemoryPrefsBackend>());
  EXPECT_EQ(store.GetInt("missing", 7), 7);
  EXPECT_EQ(store.GetString("missing", "x"), "x");
  store.SetString("k", "text");
  EXPECT_EQ(store.GetInt("k", 3), 3);
  EXPECT_EQ(store.GetString("k"), "text");
}

TEST(Prefs, NothingReachesTheBackendBeforeSave) {
  auto backend = std::make_shared<MemoryPrefsBackend>();
  PrefsStore store(backend);
  store.SetInt("a", 1);
  EXPECT_TRUE(backend->saved.empty());
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(std::get<int>(backend->saved.at("a")), 1);
}

TEST(Prefs, FileSurvivesReloadWithEveryType) {
  TempFolder dir;
  const fs::path file = dir.path() / "sub" / "prefs.json";
  {
    PrefsStore store(std::make_shared<FilePrefsBackend>(file));
    store.SetInt("level", 12);
    store.SetFloat("volume", 0.25f);
    store.SetString("name", "level_easy_3 \xc3\xa9");
    ASSERT_TRUE(store.Save());
  }
  PrefsStore again(std::make_shared<FilePrefsBackend>(file));
  EXPECT_EQ(again.GetInt("level"), 12);
  EXPECT_FLOAT_EQ(again.GetFloat("volume"), 0.25f);
  EXPECT_EQ(again.GetString("name"), "level_easy_3 \xc3\xa9");
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    EXPECT_EQ(entry.path().filename(), "prefs.json") << "left behind";
  }
}

TEST(Prefs, DamagedFileIsMovedAsideAndPlayStartsFromDefaults) {
  TempFolder dir;
  const fs::path file = dir.path() / "prefs.json";
  for (const char* damaged : {"{\"ints\": {\"level\": 3", "", "[1,2]", "{\"ints\": {\"level\": \"three\"}}"}) {
    { std::ofstream(file) << damaged; }
    LogCapture log;
    PrefsStore store(std::make_shared<FilePrefsBackend>(file));
    EXPECT_EQ(store.GetInt("level", 1), 1) << damaged;
    EXPECT_TRUE(log.Contains("could not be read")) << damaged;
    EXPECT_FALSE(fs::exists(file)) << damaged;
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      aside += entry.path().filename().string().rfind("prefs.json.damaged-", 0) == 0;
      fs::remove(entry.path());
    }
    EXPECT_EQ(aside, 1) << damaged;
  }
}

}  // namespace
