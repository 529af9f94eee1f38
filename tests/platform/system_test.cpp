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
  const Case cases[] = {
      {{{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/x/tessary"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/h"}}, "/h/.local/share/tessary"},  // empty counts as unset
      {{{"HOME", "/h"}}, "/h/.local/share/tessary"},
      {{}, ".tessary"},
  };
  for (const Case& c : cases) {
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

  host->SetExecutablePath(tree / "build" / "debug" / "tessary");
  EXPECT_EQ(Resources::DefaultAssetsFolder(), tree / "assets");
  host->SetExecutablePath(installed / "bin" / "tessary");
  EXPECT_EQ(Resources::DefaultAssetsFolder(), installed / "share" / "tessary" / "assets");

  host->SetEnv("TESSARY_ASSETS", "/elsewhere/assets");
  EXPECT_EQ(Resources::DefaultAssetsFolder(), fs::path("/elsewhere/assets"));
}

TEST(SystemLog, LinesGoToTheHostAtItsOwnThreshold) {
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
  EXPECT_EQ(quiet->LogLines(), (std::vector<std::string>{"[warning] shown"}));
  EXPECT_EQ(chatty->LogLines(), (std::vector<std::string>{"[debug] details"}));
}

}  // namespace
