/*
 * Checks the promises of an atomic save against a real temporary folder: the target holds either
 * the old or the new text, no temporary file stays behind, and links, parallel writers and failed
 * steps do not break this. The tests judge by what is on disk afterwards, through small helpers
 * that read a file's bytes, a folder's sorted names and a file's permission bits. MoveAside is
 * tested for keeping damaged files apart.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/data/atomic_file.h"
#include "platform/data/file_system.h"
#include "support/failing_files.h"
#include "support/temp_folder.h"

using namespace platform;
namespace fs = std::filesystem;
using testsupport::FailingFiles;
using testsupport::TempFolder;
using testsupport::UseFiles;

namespace {

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Masks off the file type bits, so a regular file with mode 0100600 compares as 0600.
unsigned Mode(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 0777;
}

TEST(AtomicFile, LinkPlantedBesideTheTargetIsNeverWrittenThrough) {
  TempFolder dir;
  const fs::path outside = dir.path() / "outside.txt";
  { std::ofstream(outside) << "not yours"; }
  fs::create_directories(dir.path() / "data");
  const fs::path file = dir.path() / "data" / "prefs.json";
  // The names a predictable temporary file would take.
  for (const char* planted : {"prefs.json.tmp", "prefs.json.tmp-", "prefs.json~"}) {
    fs::create_symlink(outside, dir.path() / "data" / planted);
  }
  ASSERT_TRUE(WriteFileAtomically(file, "saved"));
  EXPECT_EQ(Slurp(outside), "not yours");
  // The target must be a real file too: a planted link renamed into place would still read as
  // "saved".
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(Slurp(file), "saved");
}

TEST(AtomicFile, WritersSavingToOneFolderAtOnceAllSucceed) {
  TempFolder dir;
  const fs::path file = dir.path() / "prefs.json";
  constexpr int kWriters = 4, kSaves = 150;
  // One slot per writer, so the threads share no counter and need no lock.
  std::vector<int> failed(kWriters, 0);
  {
    // jthread joins in its destructor; closing this scope therefore waits for all 600 saves before
    // the results are read.
    std::vector<std::jthread> writers;
    for (int w = 0; w < kWriters; ++w) {
      writers.emplace_back([&, w] {
        for (int i = 0; i < kSaves; ++i) failed[w] += !WriteFileAtomically(file, "writer " + std::to_string(w));
      });
    }
  }
  for (int w = 0; w < kWriters; ++w) EXPECT_EQ(failed[w], 0) << "writer " << w;
  // rfind from position 0 is a prefix test. Which writer came last is open, so only the common
  // start is checked.
  EXPECT_EQ(Slurp(file).rfind("writer ", 0), 0u);
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"prefs.json"});
}

TEST(AtomicFile, FileAndTheFoldersItMakesAreTheOwnersAlone) {
  TempFolder dir;
  const fs::path file = dir.path() / "share" / "tessary" / "prefs.json";
  ASSERT_TRUE(WriteFileAtomically(file, "a"));
  EXPECT_EQ(Mode(file), 0600u);
  EXPECT_EQ(Mode(dir.path() / "share"), 0700u);
  EXPECT_EQ(Mode(dir.path() / "share" / "tessary"), 0700u);

  // A file left readable by an older version is private after its next save.
  fs::permissions(file, fs::perms(0644));
  ASSERT_TRUE(WriteFileAtomically(file, "b"));
  EXPECT_EQ(Mode(file), 0600u);
}

TEST(AtomicFile, EveryDamagedFileKeepsItsOwnCopy) {
  TempFolder dir;
  const fs::path file = dir.path() / "prefs.json";
  std::set<std::string> kept;
  for (const char* damaged : {"first", "second", "third"}) {
    { std::ofstream(file) << damaged; }
    const auto aside = MoveAside(file);
    ASSERT_TRUE(aside) << damaged;
    EXPECT_FALSE(fs::exists(file));
    kept.insert(Slurp(*aside));
  }
  EXPECT_EQ(kept, (std::set<std::string>{"first", "second", "third"}));
  // The contents were read straight after each move, so the set alone would not notice a later
  // copy replacing an earlier one. Three names in the folder show that each got its own.
  EXPECT_EQ(Names(dir.path()).size(), 3u);
}

TEST(AtomicFile, FailedStepKeepsThePreviousFileAndLeavesNothingBehind) {
  using Step = FailingFiles::Step;
  for (Step step : {Step::MakeFolders, Step::WriteNewFile, Step::Replace}) {
    TempFolder dir;
    const fs::path file = dir.path() / "prefs.json";
    ASSERT_TRUE(WriteFileAtomically(file, "old"));
    // Installed after the first save, so "old" is written normally and only the second save meets
    // the injected failure.
    UseFiles failing(std::make_shared<FailingFiles>(step));
    LogCapture log;
    EXPECT_FALSE(WriteFileAtomically(file, "new")) << static_cast<int>(step);
    EXPECT_TRUE(log.Contains("injected failure")) << static_cast<int>(step);
    EXPECT_EQ(Slurp(file), "old") << static_cast<int>(step);
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"prefs.json"}) << static_cast<int>(step);
  }
}

}  // namespace
