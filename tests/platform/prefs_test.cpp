/*
 * Checks that a preference store keeps typed values in memory, hands them to its backend only when
 * a save is due, and copes with damaged, oversized or unwritable files. Values travel from the
 * setters through the backend to storage and come back when another store is built on the same
 * file. The memory and gated backends show when and how often a write happens. The file tests
 * plant their files before they build the store, because the file is read and left-overs are
 * cleared by the time its constructor returns.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/data/atomic_file.h"
#include "platform/core/log.h"
#include "platform/core/worker.h"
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
  // A string is stored under this key, so the int read gives the caller's default and leaves the
  // string as it was.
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

TEST(Prefs, BatchTurnsItsSavesIntoOneAndAnExceptionUndoesIt) {
  auto backend = std::make_shared<MemoryPrefsBackend>();
  PrefsStore store(backend);
  {
    PrefsBatch outer(store);
    store.SetInt("level", 2);
    // Inside a batch Save only notes that a write is wanted and reports success; the backend is
    // not touched yet.
    EXPECT_TRUE(store.Save());
    {
      PrefsBatch inner(store);
      store.SetString("map", "level_easy_2");
      EXPECT_TRUE(store.Save());
    }
    // The inner batch has ended, but it is part of the outer one: only the end of the outermost
    // batch writes, once for both saves.
    EXPECT_EQ(backend->saveCount, 0);
  }
  EXPECT_EQ(backend->saveCount, 1);
  EXPECT_EQ(std::get<std::string>(backend->saved.at("map")), "level_easy_2");

  try {
    PrefsBatch change(store);
    store.SetInt("level", 3);
    store.Save();
    // The exception destroys the batch while it unwinds, which puts level back from 3 to 2 and
    // drops the save that was asked for, so the count stays at 1.
    throw std::runtime_error("draw failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(store.GetInt("level"), 2);
  EXPECT_EQ(backend->saveCount, 1);

  PrefsBatch untouched(store);
  EXPECT_TRUE(untouched.Commit());
  EXPECT_EQ(backend->saveCount, 1);  // nothing asked for a save
}

// A backend that is slow to save: each write records the value of "n" and waits while
// the gate is shut, so a test can hold a background write in progress.
class GatedBackend : public PrefsBackend {
 public:
  PrefMap Load() override { return {}; }
  // Goes through Write, so a save on the calling thread is recorded and held by the gate just like
  // one in the background.
  bool Save(const PrefMap& values) override { return Write(*Encode(values)); }
  std::optional<std::string> Encode(const PrefMap& values) const override {
    // Load returns nothing, so a test must set "n" before it saves: at throws for a key that is
    // not there.
    return std::to_string(std::get<int>(values.at("n")));
  }
  bool Write(const std::string& bytes) override {
    std::unique_lock lock(_mutex);
    // Recorded before the wait, so that a test can learn a write has begun while the gate still
    // holds it. The wait lets go of the mutex, otherwise Open could never get in.
    _writes.push_back(std::stoi(bytes));
    _changed.notify_all();
    _changed.wait(lock, [&] { return _open; });
    // Read after the gate has opened, so the value of failing at the end of the write is the one
    // that counts.
    return !failing;
  }
  void Shut() { std::lock_guard lock(_mutex); _open = false; }
  void Open() {
    std::lock_guard lock(_mutex);
    _open = true;
    // Held writes and WaitForWrites sleep on the same condition variable, so all of them are woken
    // and each checks its own condition.
    _changed.notify_all();
  }
  // Waits until `count` writes have begun; the values written so far.
  std::vector<int> WaitForWrites(std::size_t count) {
    std::unique_lock lock(_mutex);
    // Gives up after 10 seconds and returns what there is: a write that never comes fails a
    // comparison and does not hang the run.
    _changed.wait_for(lock, std::chrono::seconds(10), [&] { return _writes.size() >= count; });
    return _writes;
  }
  // Atomic because the test sets it without the mutex while a write may be reading it on another
  // thread.
  std::atomic<bool> failing = false;

 private:
  std::mutex _mutex;
  std::condition_variable _changed;
  std::vector<int> _writes;
  bool _open = true;
};

TEST(Prefs, BackgroundSavesLandInOrderAndALaterSaveSupersedesOneNotBegun) {
  // On a single thread a shut gate would block the very thread that has to open it.
  if (!WorkersHaveThreads()) GTEST_SKIP() << "without threads SaveInBackground is Save";
  auto backend = std::make_shared<GatedBackend>();
  std::vector<int> writes;
  {
    PrefsStore store(backend);
    backend->Shut();
    store.SetInt("n", 1);
    store.SaveInBackground();
    // Waits until the write of 1 has begun; before that, the save of 2 could still take its place
    // and 1 would never be written.
    ASSERT_EQ(backend->WaitForWrites(1), std::vector<int>{1});
    // The write of 1 is held: these return at once, and only the newest is kept.
    store.SetInt("n", 2);
    store.SaveInBackground();
    store.SetInt("n", 3);
    store.SaveInBackground();
    backend->Open();
    // 2 was still waiting when 3 was saved, so it was replaced and never reached the backend.
    EXPECT_EQ(backend->WaitForWrites(2), (std::vector<int>{1, 3}));

    // A save on the calling thread waits for a write in progress and takes the place of
    // one not begun: 5 never lands after 6.
    backend->Shut();
    store.SetInt("n", 4);
    store.SaveInBackground();
    ASSERT_EQ(backend->WaitForWrites(3).back(), 4);
    store.SetInt("n", 5);
    store.SaveInBackground();
    store.SetInt("n", 6);
    // Save below blocks on the held write of 4, so another thread has to open the gate. The pause
    // gives Save time to start waiting first.
    std::thread opener([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      backend->Open();
    });
    EXPECT_TRUE(store.Save());
    opener.join();
    // One not begun when the store goes is written before it goes.
    store.SetInt("n", 7);
    store.SaveInBackground();
  }
  // The store is gone and has finished its writes, so nothing is left to wait for; a count of 0
  // returns the list at once.
  writes = backend->WaitForWrites(0);
  // The sure writes are 1, 3, 4, 6 and 7. Depending on timing, 5 may still begin between 4 and 6,
  // so the checks ask for a rising list without doubles and for its last two values, not for an
  // exact list.
  ASSERT_GE(writes.size(), 5u);
  EXPECT_TRUE(std::is_sorted(writes.begin(), writes.end())) << ::testing::PrintToString(writes);
  EXPECT_EQ(std::adjacent_find(writes.begin(), writes.end()), writes.end()) << ::testing::PrintToString(writes);
  EXPECT_EQ(std::vector<int>(writes.end() - 2, writes.end()), (std::vector<int>{6, 7}));
}

TEST(Prefs, ABackgroundSaveThatFailsIsLoggedAndShowsUntilOneSucceeds) {
  if (!WorkersHaveThreads()) GTEST_SKIP() << "without threads SaveInBackground is Save";
  auto backend = std::make_shared<GatedBackend>();
  PrefsStore store(backend);
  LogCapture log;
  backend->failing = true;
  backend->Shut();
  store.SetInt("n", 1);
  store.SaveInBackground();
  backend->WaitForWrites(1);
  EXPECT_FALSE(store.SaveFailing()) << "not known before the write ends";
  backend->Open();
  EXPECT_FALSE(store.Save());  // after the background write, failing as well
  EXPECT_TRUE(store.SaveFailing());
  EXPECT_TRUE(log.Contains("preferences could not be saved"));
  backend->failing = false;
  store.SetInt("n", 2);
  store.SaveInBackground();
  // The third write: 1 in the background, 1 again from the direct Save, then 2.
  EXPECT_EQ(backend->WaitForWrites(3).back(), 2);
  // The write of 2 has begun but may not have ended. Save waits for it, so the flag read next is
  // settled.
  store.Save();
  EXPECT_FALSE(store.SaveFailing());
}

TEST(Prefs, FileSurvivesReloadWithEveryType) {
  TempFolder dir;
  // The folder "sub" does not exist yet; the save has to create it.
  const fs::path file = dir.path() / "sub" / "prefs.json";
  {
    PrefsStore store(std::make_shared<FilePrefsBackend>(file));
    store.SetInt("level", 12);
    store.SetFloat("volume", 0.25f);
    // The two escaped bytes are one non-ASCII letter in UTF-8, which must come back byte for byte.
    store.SetString("name", "level_easy_3 \xc3\xa9");
    ASSERT_TRUE(store.Save());
  }
  PrefsStore again(std::make_shared<FilePrefsBackend>(file));
  EXPECT_EQ(again.GetInt("level"), 12);
  EXPECT_FLOAT_EQ(again.GetFloat("volume"), 0.25f);
  EXPECT_EQ(again.GetString("name"), "level_easy_3 \xc3\xa9");
  // A save that went well leaves only the file itself, with no temporary beside it.
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    EXPECT_EQ(entry.path().filename(), "prefs.json") << "left behind";
  }
}

TEST(Prefs, TemporariesOfSavesInterruptedByACrashGoAtTheNextStart) {
  TempFolder dir;
  const fs::path file = dir.path() / "prefs.json";
  {
    PrefsStore store(std::make_shared<FilePrefsBackend>(file));
    store.SetInt("level", 7);
    ASSERT_TRUE(store.Save());
  }
  // What a kill between writing the new file and renaming it leaves behind.
  for (const char* name : {"prefs.json.tmp-AbC123", "prefs.json.tmp-x9"}) std::ofstream(dir.path() / name) << "{";
  // These two share the folder but lack the ".tmp-" part after the file's name, so the clean-up
  // must pass them by.
  std::ofstream(dir.path() / "prefs.json.damaged-1") << "kept";
  std::ofstream(dir.path() / "events.jsonl") << "kept\n";
  PrefsStore again(std::make_shared<FilePrefsBackend>(file));
  EXPECT_EQ(again.GetInt("level"), 7);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir.path())) left.push_back(entry.path().filename().string());
  // A directory is listed in no particular order, so the names are sorted before they are
  // compared.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"events.jsonl", "prefs.json", "prefs.json.damaged-1"}));
}

// Another copy of the game that runs may be about to rename its temporary file over
// the preferences: only files of a process that is gone are left-overs.
TEST(Prefs, TemporariesOfAProcessThatStillRunsStay) {
  TempFolder dir;
  const fs::path file = dir.path() / "prefs.json";
  // The process id stands right after ".tmp-". This test's own process is surely running, so its
  // file counts as in use.
  const std::string mine = "prefs.json.tmp-" + std::to_string(::getpid()) + "-AbC123";
  const std::string gone = "prefs.json.tmp-99999999-AbC123";  // above any process id Linux gives
  for (const std::string& name : {mine, gone}) std::ofstream(dir.path() / name) << "{";
  PrefsStore store(std::make_shared<FilePrefsBackend>(file));
  EXPECT_TRUE(fs::exists(dir.path() / mine));
  EXPECT_FALSE(fs::exists(dir.path() / gone));
}

// A file far larger than any store of the game is never read into memory: it is taken
// as damaged and kept aside, and play starts from defaults.
TEST(Prefs, AFileOverTheCapIsKeptAsideUnread) {
  TempFolder dir;
  const fs::path file = dir.path() / "prefs.json";
  {
    std::ofstream out(file, std::ios::binary);
    // Good JSON padded with kMaxBytes spaces, so it is over the cap by the length of the JSON.
    // Were it read, level would be 3; the default of 1 below shows that it was not.
    out << "{\"ints\": {\"level\": 3}}" << std::string(FilePrefsBackend::kMaxBytes, ' ');
  }
  LogCapture log;
  PrefsStore store(std::make_shared<FilePrefsBackend>(file));
  EXPECT_EQ(store.GetInt("level", 1), 1);
  EXPECT_TRUE(log.Contains("are larger than"));
  EXPECT_FALSE(fs::exists(file));
  int aside = 0;
  // rfind with position 0 matches only at the start of the name, so each file set aside adds 1 and
  // any other adds 0.
  for (const auto& entry : fs::directory_iterator(dir.path())) aside += entry.path().filename().string().rfind("prefs.json.damaged-", 0) == 0;
  EXPECT_EQ(aside, 1);
}

// A link planted at the preference file is not followed: the file it names is neither
// read nor written, and the next save puts a file of the game's own in its place.
TEST(Prefs, ALinkAtThePreferenceFileIsNotFollowed) {
  TempFolder dir;
  const fs::path outside = dir.path() / "elsewhere.json";
  { std::ofstream(outside) << "{\"ints\": {\"level\": 9}}"; }
  fs::create_directories(dir.path() / "data");
  const fs::path file = dir.path() / "data" / "prefs.json";
  fs::create_symlink(outside, file);
  LogCapture log;
  PrefsStore store(std::make_shared<FilePrefsBackend>(file));
  // The file behind the link is well formed and says 9, so getting the default means it was not
  // read.
  EXPECT_EQ(store.GetInt("level", 1), 1);
  EXPECT_TRUE(log.Contains("not followed"));
  store.SetInt("level", 2);
  ASSERT_TRUE(store.Save());
  // The save replaced the link itself. Writing through it would have left the link here and put
  // level 2 into the outside file.
  EXPECT_FALSE(fs::is_symlink(file));
  std::ifstream in(outside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"ints\": {\"level\": 9}}");
}

TEST(Prefs, DamagedFileIsMovedAsideAndPlayStartsFromDefaults) {
  TempFolder dir;
  const fs::path file = dir.path() / "prefs.json";
  // In turn: JSON that is cut off, an empty file, good JSON that is not an object at the top, and
  // a whole object with more text after it.
  for (const char* damaged : {"{\"ints\": {\"level\": 3", "", "[1,2]", "{\"ints\": {\"level\": 3}} x"}) {
    { std::ofstream(file) << damaged; }
    LogCapture log;
    PrefsStore store(std::make_shared<FilePrefsBackend>(file));
    EXPECT_EQ(store.GetInt("level", 1), 1) << damaged;
    EXPECT_TRUE(log.Contains("could not be read")) << damaged;
    EXPECT_FALSE(fs::exists(file)) << damaged;
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      aside += entry.path().filename().string().rfind("prefs.json.damaged-", 0) == 0;
      // Empties the folder, so the count of files set aside starts from 0 for the next text.
      fs::remove(entry.path());
    }
    EXPECT_EQ(aside, 1) << damaged;
  }
}

TEST(Prefs, WrongTypedValueReadsItsDefaultAndKeepsEveryOtherKey) {
  struct Case {
    const char* section;
    const char* value;
  };
  // The numbers sit at the edges of the types: 4294967297 is 2^32 + 1 and would turn into 1 if cut
  // to 32 bits, -2147483649 is one below the smallest int, 7.9 has a fraction, and 1e300 fits a
  // double but not a float.
  const Case cases[] = {
      {"ints", "1e300"},       {"ints", "7.9"},  {"ints", "4294967297"}, {"ints", "-2147483649"},
      {"ints", "true"},        {"ints", "\"5\""}, {"ints", "null"},       {"ints", "[1]"},
      {"floats", "1e300"},     {"floats", "\"0.5\""}, {"floats", "false"}, {"strings", "12"},
      {"strings", "{\"a\":1}"},
  };
  TempFolder dir;
  const fs::path file = dir.path() / "prefs.json";
  for (const Case& c : cases) {
    {
      std::ofstream out(file);
      out << "{\"ints\": {\"key_current_level\": 50, \"big\": 2147483647, \"small\": -2147483648},"
          << " \"floats\": {\"volume\": 0.25}, \"strings\": {\"name\": \"level_easy_3\"}}";
    }
    // The bad value goes in under a key of its own, in its section.
    std::string text;
    {
      std::ifstream in(file);
      text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string marker = std::string("\"") + c.section + "\": {";
    // Goes in right behind the section's opening brace with a comma after it, so the rest stays
    // valid. For ints and 7.9 the text begins {"ints": {"bad": 7.9, "key_current_level": 50.
    text.insert(text.find(marker) + marker.size(), std::string("\"bad\": ") + c.value + ", ");
    { std::ofstream(file) << text; }

    LogCapture log;
    PrefsStore store(std::make_shared<FilePrefsBackend>(file));
    const std::string what = std::string(c.section) + " " + c.value;
    // The bad value is dropped altogether, not kept as a zero or a clipped number, so each
    // caller's own default applies.
    EXPECT_FALSE(store.HasKey("bad")) << what;
    EXPECT_EQ(store.GetInt("bad", -7), -7) << what;
    EXPECT_EQ(store.GetInt("key_current_level"), 50) << what;
    EXPECT_EQ(store.GetInt("big"), 2147483647) << what;
    // Written as a subtraction because 2147483648 does not fit an int, so the plain literal with a
    // minus sign would have a wider type.
    EXPECT_EQ(store.GetInt("small"), -2147483647 - 1) << what;
    EXPECT_FLOAT_EQ(store.GetFloat("volume"), 0.25f) << what;
    EXPECT_EQ(store.GetString("name"), "level_easy_3") << what;
    EXPECT_TRUE(log.Contains("\"bad\"")) << what;
    EXPECT_TRUE(fs::exists(file)) << what << ": the file is not damaged, only one value";
  }
}

TEST(Prefs, SectionThatIsNotAnObjectLosesOnlyItsOwnKeys) {
  TempFolder dir;
  const fs::path file = dir.path() / "prefs.json";
  { std::ofstream(file) << R"({"ints": 5, "strings": {"name": "level_easy_2"}})"; }
  LogCapture log;
  PrefsStore store(std::make_shared<FilePrefsBackend>(file));
  // "ints" holds a number where an object belongs, so that section is skipped and "strings" is
  // still loaded.
  EXPECT_EQ(store.GetString("name"), "level_easy_2");
  EXPECT_TRUE(log.Contains("\"ints\" is not an object"));
}

TEST(Prefs, FolderInPlaceOfTheFileIsReportedAndEverySaveFails) {
  TempFolder dir;
  const fs::path file = dir.path() / "prefs.json";
  // The inner folder makes this one non-empty and gives the last check something to look for.
  fs::create_directories(file / "inside");
  LogCapture log;
  PrefsStore store(std::make_shared<FilePrefsBackend>(file));
  EXPECT_TRUE(log.Contains("are a folder, not a file"));
  store.SetInt("key_current_level", 2);
  // A file cannot be renamed over a folder, so the save reports failure, while the folder and its
  // contents stay as they were.
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(log.Contains("could not be saved"));
  EXPECT_TRUE(fs::is_directory(file / "inside"));
}

}  // namespace
