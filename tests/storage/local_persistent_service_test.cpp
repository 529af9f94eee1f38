/*
 * Runs a typed store against real files, in a folder of its own for each test. The service holds
 * one object in memory: Load or Renew creates it, Get hands it out for editing, and Save writes it
 * as JSON, enciphered unless the constructor's flag is false. Tests compare the object with the
 * bytes on disk and use EncryptionUtil to translate between them, so the fixture first puts its
 * process-wide key back to normal.
 */
#include "storage/local_persistent_service.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "storage/encryption_util.h"
#include "storage/errors.h"
#include "support/failing_files.h"

namespace ZUserData {
namespace {
namespace fs = std::filesystem;

struct Progress {
  int level = 0;
  std::string name;
  std::vector<std::string> ignored;
  // The ignored member is stored like the others. Keys are written in sorted order whatever the
  // order here, so the expected texts below begin with it.
  NLOHMANN_DEFINE_TYPE_INTRUSIVE(Progress, level, name, ignored)
};

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Replaces any earlier content. The temporary stream closes at the end of the statement, so the
// bytes can be read back as soon as this returns.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class LocalPersistentServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EncryptionUtil::ResetKey();
    // The process id and test name keep parallel runs apart, and the removal below clears what an
    // interrupted run with the same id may have left.
    _dir = fs::temp_directory_path() /
           ("tessary-storage-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(_dir);
    fs::create_directories(_dir);
  }
  void TearDown() override { fs::remove_all(_dir); }
  std::string PathOf(const std::string& name) const { return (_dir / name).string(); }

  fs::path _dir;
};

TEST_F(LocalPersistentServiceTest, GetBeforeLoadOrRenewRaises) {
  LocalPersistentService<Progress> service(PathOf("p.dat"));
  EXPECT_THROW(service.Get(), InvalidOperationError);
  EXPECT_THROW(service.ToRaw(), InvalidOperationError);
  // Saving with nothing loaded must fail before it reaches the disk; the check below would notice
  // an empty or default file.
  EXPECT_THROW(service.Save(), InvalidOperationError);
  EXPECT_FALSE(fs::exists(PathOf("p.dat")));
}

TEST_F(LocalPersistentServiceTest, MissingFileIsRenewedAndWritten) {
  for (const bool encrypt : {true, false}) {
    const std::string path = PathOf(encrypt ? "enc.dat" : "plain.json");
    LocalPersistentService<Progress> service(path, encrypt);
    // Has to be set before Load, which calls it while building the object for the missing file.
    // The result is also written then, without a call to Save.
    service.OnInitDefaultValue = [](Progress& p) {
      p.level = 1;
      p.name = "level_easy_1";
    };
    service.Load();
    EXPECT_EQ(service.Get().level, 1);
    ASSERT_TRUE(fs::exists(path));
    const std::string text = ReadFile(path);
    const std::string json = encrypt ? EncryptionUtil::Decrypt(text) : text;
    EXPECT_EQ(json, R"({"ignored":[],"level":1,"name":"level_easy_1"})");
  }
}

TEST_F(LocalPersistentServiceTest, SaveThenLoadInAFreshService) {
  const std::string path = PathOf("p.dat");
  {
    LocalPersistentService<Progress> service(path);
    // Renew already writes the defaults, so the edits below reach the file only through the
    // explicit Save.
    service.Renew();
    service.Get().level = 7;
    service.Get().name = "Ölçü";
    service.Save();
  }
  // A second instance has nothing in memory, so the values it returns must come from the file.
  LocalPersistentService<Progress> service(path);
  service.Load();
  EXPECT_EQ(service.Get().level, 7);
  EXPECT_EQ(service.Get().name, "Ölçü");
}

TEST_F(LocalPersistentServiceTest, LoadTwiceReadsTheFileOnce) {
  const std::string path = PathOf("p.json");
  WriteFile(path, R"({"level":3,"name":"a","ignored":[]})");
  LocalPersistentService<Progress> service(path, false);
  service.Load();
  // Changes the file behind the service's back; level staying 3 shows that the second Load kept
  // the object already in memory.
  WriteFile(path, R"({"level":4,"name":"b","ignored":[]})");
  service.Load();
  EXPECT_EQ(service.Get().level, 3);
}

TEST_F(LocalPersistentServiceTest, DamagedFileRaisesAndIsLeftAlone) {
  const struct {
    const char* what;
    bool encrypt;
    std::string content;
  } cases[] = {
      {"not Base64", true, "this is not base64"},
      {"wrong key", true, ""},  // filled below
      {"not JSON", false, "{level: 3"},
      {"JSON of another shape", false, R"({"level":"three","name":"a","ignored":[]})"},
      {"enciphered non-matching JSON", true, EncryptionUtil::Encrypt("[1,2]")},
  };
  // Copies each case, since the array is const and the wrong-key content is filled in here.
  for (auto c : cases) {
    if (std::string(c.what) == "wrong key") {
      // Enciphers under another key and then resets, so the service meets the text with its normal
      // key.
      EncryptionUtil::SetKey("another_key_of_thirty_two_bytes!");
      c.content = EncryptionUtil::Encrypt(R"({"level":3,"name":"a","ignored":[]})");
      EncryptionUtil::ResetKey();
    }
    const std::string path = PathOf("damaged.dat");
    WriteFile(path, c.content);
    LocalPersistentService<Progress> service(path, c.encrypt);
    EXPECT_ANY_THROW(service.Load()) << c.what;
    EXPECT_THROW(service.Get(), InvalidOperationError) << c.what;
    // A load that fell back to defaults on error would overwrite the file here and lose the
    // player's data for good.
    EXPECT_EQ(ReadFile(path), c.content) << c.what;
  }
}

TEST_F(LocalPersistentServiceTest, ContentConstructorWritesAtOnce) {
  const std::string path = PathOf("p.json");
  // The given text is parsed and written out again, not copied, so its keys change order on the
  // way to the file.
  LocalPersistentService<Progress> service(path, R"({"level":5,"name":"x","ignored":["a"]})", false);
  EXPECT_EQ(ReadFile(path), R"({"ignored":["a"],"level":5,"name":"x"})");
  EXPECT_EQ(service.ToRaw(), ReadFile(path));
}

TEST_F(LocalPersistentServiceTest, EverySaveWritesANewVector) {
  const std::string path = PathOf("p.dat");
  LocalPersistentService<Progress> service(path);
  service.Renew();
  const std::string first = ReadFile(path);
  service.Save();
  EXPECT_NE(ReadFile(path), first);
  // The bytes differ because of the new vector, yet both versions decipher to the same JSON.
  EXPECT_EQ(EncryptionUtil::Decrypt(ReadFile(path)), EncryptionUtil::Decrypt(first));
}

TEST_F(LocalPersistentServiceTest, FailedSaveKeepsTheOldFile) {
  const std::string path = PathOf("p.dat");
  LocalPersistentService<Progress> service(path);
  service.Renew();
  const std::string before = ReadFile(path);
  // Installed only after Renew, whose own write must succeed to leave a file worth keeping.
  testsupport::UseFiles failing(std::make_shared<testsupport::FailingFiles>(testsupport::FailingFiles::Step::Replace));
  service.Get().level = 99;
  platform::LogCapture log;
  EXPECT_THROW(service.Save(), StoreIoError);
  EXPECT_EQ(ReadFile(path), before);
  // A failed save may log its reason, but no captured line may contain the key.
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find(EncryptionUtil::KEY()), std::string::npos) << line.text;
  }
}

TEST_F(LocalPersistentServiceTest, LeadingByteOrderMarkInThePlainFileIsDropped) {
  const std::string path = PathOf("p.json");
  // This path has no decryption step, so the mark must be dropped when reading plain text too.
  WriteFile(path, "\xEF\xBB\xBF{\"level\":2,\"name\":\"\",\"ignored\":[]}");
  LocalPersistentService<Progress> service(path, false);
  service.Load();
  EXPECT_EQ(service.Get().level, 2);
}

TEST_F(LocalPersistentServiceTest, NoBackupFlagIsRecordedInThePreferenceStore) {
  const auto store = platform::PlayerPrefs::UseMemory();
  LocalPersistentService<Progress> service(PathOf("p.dat"));
  EXPECT_FALSE(service.isSetNoBackupFlagInICloud());
  service.setNoBackupFlagInICloud();
  EXPECT_TRUE(service.isSetNoBackupFlagInICloud());
  // The downcast relies on UseMemory having installed the memory backend. The flag is filed under
  // the data file's path; at throws if that entry is missing, and std::get if it is not an int.
  const auto& saved = static_cast<platform::MemoryPrefsBackend&>(store->backend()).saved;
  EXPECT_EQ(std::get<int>(saved.at(PathOf("p.dat"))), 9999);
}

}  // namespace
}  // namespace ZUserData
