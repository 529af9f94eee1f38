#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "platform/data/prefs.h"
#include "platform/data/prefs_text.h"
#include "platform/data/storage_prefs.h"

using namespace platform;

namespace {

constexpr std::string_view kKey = StoragePrefsBackend::kDefaultKey;

int AsideCount(const MemoryTextStorage& storage) {
  int n = 0;
  for (const auto& [name, text] : storage.entries) n += name.rfind(std::string(kKey) + ".damaged-", 0) == 0;
  return n;
}

TEST(StoragePrefs, ValuesSurviveAReloadInTheDesktopFilesTextForm) {
  auto storage = std::make_shared<MemoryTextStorage>();
  {
    PrefsStore store(std::make_shared<StoragePrefsBackend>(storage));
    store.SetInt("key_current_level", 2);
    store.SetFloat("volume", 0.5f);
    store.SetString("key_current_map", "level_easy_2");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(storage->entries.at(std::string(kKey)), PrefsText::Encode(store.values()));
  }
  PrefsStore again(std::make_shared<StoragePrefsBackend>(storage));
  EXPECT_EQ(again.GetInt("key_current_level"), 2);
  EXPECT_FLOAT_EQ(again.GetFloat("volume"), 0.5f);
  EXPECT_EQ(again.GetString("key_current_map"), "level_easy_2");
}

TEST(StoragePrefs, DamagedEntryIsKeptAsideUnderANameOfItsOwnAndPlayStartsFromDefaults) {
  auto storage = std::make_shared<MemoryTextStorage>();
  // Two damaged entries found within the same second keep a copy each.
  for (const char* damaged : {"{\"ints\": {\"key_current_level\": 3", "[1,2]"}) {
    storage->entries[std::string(kKey)] = damaged;
    LogCapture log;
    PrefsStore store(std::make_shared<StoragePrefsBackend>(storage));
    EXPECT_EQ(store.GetInt("key_current_level", 1), 1) << damaged;
    EXPECT_TRUE(log.Contains("could not be read")) << damaged;
    EXPECT_TRUE(log.Contains("kept as " + std::string(kKey) + ".damaged-")) << damaged;
    EXPECT_FALSE(storage->entries.count(std::string(kKey))) << damaged;
  }
  EXPECT_EQ(AsideCount(*storage), 2);
  for (const auto& [name, text] : storage->entries) EXPECT_TRUE(text == "[1,2]" || text.rfind("{\"ints\"", 0) == 0);

  // The next save writes a fresh entry and leaves the kept copies alone.
  PrefsStore store(std::make_shared<StoragePrefsBackend>(storage));
  store.SetInt("key_current_level", 4);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(AsideCount(*storage), 2);
}

TEST(StoragePrefs, DamagedEntryThatCannotBeCopiedStaysInPlace) {
  auto storage = std::make_shared<MemoryTextStorage>();
  storage->entries[std::string(kKey)] = "not json";
  storage->failSets = TextStorage::Status::Full;
  LogCapture log;
  PrefsStore store(std::make_shared<StoragePrefsBackend>(storage));
  EXPECT_TRUE(log.Contains("left in place"));
  EXPECT_EQ(storage->entries.at(std::string(kKey)), "not json");
  EXPECT_EQ(AsideCount(*storage), 0);
}

// Storage too full for a copy of the damaged entry, though a small save would still fit
// over it: nothing is saved over it until it has been kept aside.
TEST(StoragePrefs, ADamagedEntryThatCannotBeKeptAsideIsNeverSavedOver) {
  auto storage = std::make_shared<MemoryTextStorage>();
  const std::string damaged = "{\"ints\": {\"key_current_level\": 40" + std::string(600, ' ');
  storage->entries[std::string(kKey)] = damaged;
  storage->quota = 1000;
  PrefsStore store(std::make_shared<StoragePrefsBackend>(storage));
  store.SetInt("key_current_level", 2);
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(store.SaveFailing());
  EXPECT_EQ(storage->entries.at(std::string(kKey)), damaged);
  storage->quota = 4000;  // room again: the copy is made, then the save
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.SaveFailing());
  EXPECT_EQ(AsideCount(*storage), 1);
  EXPECT_EQ(PrefsStore(std::make_shared<StoragePrefsBackend>(storage)).GetInt("key_current_level"), 2);
}

// A side entry (the remote configuration's cache) lives beside the values' entry and
// outlives the page like it.
TEST(StoragePrefs, SideEntriesSitBesideTheValuesAndSurviveAReload) {
  auto storage = std::make_shared<MemoryTextStorage>();
  ASSERT_TRUE(StoragePrefsBackend(storage).SaveSide("cache.txt", "answer"));
  EXPECT_EQ(storage->entries.at("tessary/cache.txt"), "answer");
  StoragePrefsBackend again(storage);
  EXPECT_EQ(again.LoadSide("cache.txt", 100), std::optional<std::string>("answer"));
  EXPECT_EQ(again.LoadSide("cache.txt", 3), std::nullopt) << "over its cap";
}

TEST(StoragePrefs, FailedSavesAreReportedAsFailures) {
  // Storage switched off when the page loaded: reported then, and no save pretends to
  // work, even if the storage answers later.
  {
    auto storage = std::make_shared<MemoryTextStorage>();
    storage->unavailable = true;
    LogCapture log;
    PrefsStore store(std::make_shared<StoragePrefsBackend>(storage));
    EXPECT_TRUE(log.Contains("storage is not available"));
    storage->unavailable = false;
    store.SetInt("key_current_level", 2);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(storage->entries.empty());
  }
  // The quota is used up: this save fails, the previous entry is what remains.
  {
    auto storage = std::make_shared<MemoryTextStorage>();
    PrefsStore store(std::make_shared<StoragePrefsBackend>(storage));
    store.SetInt("key_current_level", 2);
    ASSERT_TRUE(store.Save());
    const std::string before = storage->entries.at(std::string(kKey));
    storage->failSets = TextStorage::Status::Full;
    store.SetInt("key_current_level", 3);
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains("do not fit"));
    EXPECT_EQ(storage->entries.at(std::string(kKey)), before);
  }
}

}  // namespace
