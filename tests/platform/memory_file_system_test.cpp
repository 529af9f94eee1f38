// The web page's files live in a MemoryFileSystem: what the game reads through the
// file system in use (text resources, clips, atomic writes) must work on it as on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "audio/wav_bytes.h"
#include "platform/audio/audio.h"
#include "platform/data/atomic_file.h"
#include "platform/data/memory_file_system.h"
#include "platform/data/resources.h"
#include "support/failing_files.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

void PutText(MemoryFileSystem& files, const std::string& path, const std::string& text) {
  char* at = files.Put(path, text.size());
  ASSERT_NE(at, nullptr) << path;
  std::memcpy(at, text.data(), text.size());
}

TEST(MemoryFileSystem, PutFilesAreReadByPathWithTheirFoldersMade) {
  MemoryFileSystem files;
  PutText(files, "/assets/Levels/level_a.json", "{\"a\":1}");
  std::string why;
  EXPECT_EQ(files.Kind("/assets"), FileKind::Folder);
  EXPECT_EQ(files.Kind("/assets/Levels/"), FileKind::Folder);
  EXPECT_EQ(files.Kind("/assets/Levels/level_a.json"), FileKind::File);
  EXPECT_EQ(files.Kind("/assets/Levels/level_b.json"), FileKind::Missing);
  EXPECT_EQ(files.ReadFile("/assets/./Levels/../Levels/level_a.json", why, kReadCap, Links::Refuse), "{\"a\":1}");
  EXPECT_EQ(files.Resolve("/assets/Sprites/../Levels//level_a.json", why), fs::path("/assets/Levels/level_a.json"));
  EXPECT_FALSE(files.Resolve("/assets/Levels/level_b.json", why));

  // Over its cap a file is not read, and the reason says so; a folder is no file.
  EXPECT_FALSE(files.ReadFile("/assets/Levels/level_a.json", why, 6, Links::Refuse));
  EXPECT_EQ(why, kTooLarge);
  EXPECT_FALSE(files.ReadFile("/assets/Levels", why, kReadCap, Links::Refuse));

  // A file where a folder should be, and a folder where a file should be, are refused.
  EXPECT_EQ(files.Put("/assets/Levels/level_a.json/inner", 1), nullptr);
  EXPECT_EQ(files.Put("/assets/Levels", 1), nullptr);
  EXPECT_FALSE(files.MakeFolders("/assets/Levels/level_a.json/deeper", why));

  std::vector<std::string> names = files.List("/assets");
  EXPECT_EQ(names, std::vector<std::string>{"Levels"});
  PutText(files, "/assets/Levels/level_b.json", "{}");
  names = files.List("/assets/Levels");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"level_a.json", "level_b.json"}));
}

TEST(MemoryFileSystem, WritesKeepTheDiskSemanticsTheDataStoreReliesOn) {
  auto files = std::make_shared<MemoryFileSystem>();
  testsupport::UseFiles use(files);
  std::string why;

  // Atomic writes go through a temporary file, which the replace takes away.
  ASSERT_TRUE(WriteFileAtomically("/data/prefs.json", "one"));
  ASSERT_TRUE(WriteFileAtomically("/data/prefs.json", "two"));
  EXPECT_EQ(ReadWholeFile("/data/prefs.json"), "two");
  EXPECT_EQ(files->List("/data"), std::vector<std::string>{"prefs.json"});

  // Appending needs the folder; moving never replaces; moving aside keeps the bytes.
  EXPECT_FALSE(files->Append("/nowhere/events.jsonl", "x\n", why));
  ASSERT_TRUE(files->Append("/data/events.jsonl", "a\n", why));
  ASSERT_TRUE(files->Append("/data/events.jsonl", "b\n", why));
  std::uint64_t size = 0;
  EXPECT_EQ(files->ReadRange("/data/events.jsonl", 2, 10, size, why), "b\n");
  EXPECT_EQ(size, 4u);
  ASSERT_TRUE(files->Truncate("/data/events.jsonl", 2, why));
  EXPECT_EQ(ReadWholeFile("/data/events.jsonl"), "a\n");
  EXPECT_FALSE(files->MoveNoReplace("/data/events.jsonl", "/data/prefs.json", why));
  EXPECT_EQ(ReadWholeFile("/data/prefs.json"), "two");
  const std::optional<fs::path> aside = MoveAside("/data/prefs.json");
  ASSERT_TRUE(aside);
  EXPECT_EQ(files->Kind("/data/prefs.json"), FileKind::Missing);
  EXPECT_EQ(ReadWholeFile(*aside), "two");
  files->Remove(*aside);
  EXPECT_EQ(files->Kind(*aside), FileKind::Missing);
}

TEST(MemoryFileSystem, TheGameReadsItsResourcesAndClipsFromIt) {
  auto files = std::make_shared<MemoryFileSystem>();
  testsupport::UseFiles use(files);
  PutText(*files, "/assets/Levels/level_a.json", "{\"level\":true}");
  const std::vector<std::uint8_t> wav = wavtest::Bytes({});
  std::memcpy(files->Put("/assets/Audio/click.wav", wav.size()), wav.data(), wav.size());

  FolderResourceProvider resources("/assets");
  EXPECT_EQ(resources.LoadText("Levels/level_a"), "{\"level\":true}");
  EXPECT_FALSE(resources.LoadText("Levels/level_b"));

  const fs::path previous = Audio::SetClipFolder("/assets");
  const AudioClipPtr clip = Audio::LoadClip("click");
  const AudioClipPtr missing = Audio::LoadClip("missing");
  Audio::SetClipFolder(previous);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->frequency(), 8000);
  EXPECT_FALSE(missing);
}

}  // namespace
