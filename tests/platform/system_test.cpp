/*
 * Checks the settings that are read through an installed host system: the data folder, the assets
 * folder and the log threshold, together with how log text is escaped and which linked assets may
 * be loaded. A MemorySystem holds a made-up environment, and ScopedSystem puts it in place until
 * the end of its block. The static calls under test then read from it without being handed a host.
 * Tests that keep their own shared pointer can change settings while the host is in use, or read
 * the log lines it gathered.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless/memory_system.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/system.h"
#include "platform/data/resources.h"
#include "support/temp_folder.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

using Env = std::map<std::string, std::string, std::less<>>;

TEST(SystemSettings, DataFolderFollowsXdgThenHome) {
  struct Case {
    Env env;
    std::string folder;
  };
  // XDG_DATA_HOME wins when it has text and gets only "/tessary" appended, while HOME gets
  // "/.local/share/tessary". With neither, the result is a relative folder, ".tessary".
  const Case cases[] = {
      {{{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/x/tessary"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/h"}}, "/h/.local/share/tessary"},  // empty counts as unset
      {{{"HOME", "/h"}}, "/h/.local/share/tessary"},
      {{}, ".tessary"},
  };
  for (const Case& c : cases) {
    // The host lives for one pass of the loop, so no case sees the environment of the one before.
    ScopedSystem host(std::make_shared<MemorySystem>(c.env));
    EXPECT_EQ(Application::DataFolder(), c.folder) << c.folder;
  }
}

TEST(SystemSettings, AssetsFolderFromSettingElseBesideTheProgramOrAboveIt) {
  testsupport::TempFolder temp;
  const fs::path tree = temp.path() / "tree";           // the source tree's build folders
  const fs::path installed = temp.path() / "installed";  // an installed copy
  fs::create_directories(tree / "assets" / "Levels");
  fs::create_directories(tree / "build" / "debug");
  fs::create_directories(installed / "bin");
  fs::create_directories(installed / "share" / "tessary" / "assets");

  auto host = std::make_shared<MemorySystem>();
  ScopedSystem use(host);
  EXPECT_EQ(Resources::DefaultAssetsFolder(), fs::path("assets"));  // no program path, no setting

  // Only the folders exist on disk, not the program, so the search has just the path to go by.
  // From tree/build/debug it has to climb two folders to reach tree/assets.
  host->SetExecutablePath(tree / "build" / "debug" / "tessary");
  EXPECT_EQ(Resources::DefaultAssetsFolder(), tree / "assets");
  host->SetExecutablePath(installed / "bin" / "tessary");
  EXPECT_EQ(Resources::DefaultAssetsFolder(), installed / "share" / "tessary" / "assets");

  // The program path still leads to the installed assets here, so this shows that the setting
  // comes first. The test does not create the folder it names.
  host->SetEnv("TESSARY_ASSETS", "/elsewhere/assets");
  EXPECT_EQ(Resources::DefaultAssetsFolder(), fs::path("/elsewhere/assets"));
}

TEST(SystemLog, LinesGoToTheHostAtItsOwnThreshold) {
  // The threshold belongs to the host: "warning" drops the Info line below, while "debug" lets
  // even a Debug line through.
  auto quiet = std::make_shared<MemorySystem>(Env{{"TESSARY_LOG", "warning"}});
  auto chatty = std::make_shared<MemorySystem>(Env{{"TESSARY_LOG", "debug"}});
  {
    ScopedSystem installed(quiet);
    Log::Info("not shown");
    Log::Warning("shown");
  }
  {
    ScopedSystem installed(chatty);
    Log::Debug("details");
  }
  // Read after both scopes have closed; the shared pointers keep the hosts and their lines alive.
  EXPECT_EQ(quiet->LogLines(), (std::vector<std::string>{"[warning] shown"}));
  EXPECT_EQ(chatty->LogLines(), (std::vector<std::string>{"[debug] details"}));
}

// Text from outside reaches a log line: it can neither drive the terminal nor forge a
// line of its own, and ordinary text, tabs and UTF-8 pass unchanged.
TEST(SystemLog, ControlBytesInALineAreEscaped) {
  // Bytes c2 9b are valid UTF-8 for a C1 control character and are still escaped, as are the stray
  // ff and c3. That literal is split because "\x9b31" would be read as one long hex escape. The
  // zero-byte text gives its length, 9, since it would otherwise end at the zero.
  const struct {
    std::string text, shown;
  } cases[] = {
      {"unit ca-app-pub-1/2 \xc3\xa9\t\xe2\x9c\x93", "unit ca-app-pub-1/2 \xc3\xa9\t\xe2\x9c\x93"},
      {"id \x1b[2J\x1b]0;owned\x07", "id \\x1b[2J\\x1b]0;owned\\x07"},
      {"a\n[error] forged\r", "a\\x0a[error] forged\\x0d"},
      {"c1 \xc2\x9b" "31m bad \xff\xc3 nul", "c1 \\xc2\\x9b31m bad \\xff\\xc3 nul"},
      {std::string("zero\0byte", 9), "zero\\x00byte"},
  };
  auto host = std::make_shared<MemorySystem>(Env{});
  ScopedSystem installed(host);
  for (const auto& c : cases) Log::Warning(c.text);
  // The counts must match before the lines are indexed. A newline that got through as a second
  // line would show up here too.
  ASSERT_EQ(host->LogLines().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(host->LogLines()[i], "[warning] " + cases[i].shown);
}

// Links among the assets are followed while they stay inside the assets folder; one
// that leads out of it is no asset.
TEST(Resources, ALinkLeadingOutOfTheAssetsFolderIsNotRead) {
  testsupport::TempFolder dir;
  const fs::path assets = dir.path() / "assets";
  // The braces around the two streams below close the files, so their text is on disk before the
  // provider reads it.
  fs::create_directories(assets / "Levels");
  { std::ofstream(assets / "Levels" / "real.json") << "inside"; }
  { std::ofstream(dir.path() / "secret.txt") << "outside"; }
  fs::create_symlink(assets / "Levels" / "real.json", assets / "Levels" / "alias.json");
  fs::create_symlink(dir.path() / "secret.txt", assets / "Levels" / "escape.json");
  FolderResourceProvider provider(assets);
  // Assets are named without their extension: "Levels/real" finds real.json.
  EXPECT_EQ(provider.LoadText("Levels/real"), std::optional<std::string>("inside"));
  EXPECT_EQ(provider.LoadText("Levels/alias"), std::optional<std::string>("inside"));
  LogCapture log;
  EXPECT_EQ(provider.LoadText("Levels/escape"), std::nullopt);
  EXPECT_TRUE(log.Contains("leads outside the assets folder"));
}

}  // namespace
