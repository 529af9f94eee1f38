#include "app/game_entry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "app/g.h"
#include "gameplay/game_controller.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/prefs.h"
#include "platform/data/resources.h"
#include "platform/net/http.h"
#include "platform/sdk/remote_config.h"
#include "platform/sdk/services_config.h"
#include "support/temp_folder.h"
#include "support/wait.h"

using namespace platform;

namespace {

// A store that can be told to fail, counting what reached it.
class RecordingBackend : public PrefsBackend {
 public:
  PrefMap Load() override { return {}; }
  bool Save(const PrefMap& values) override {
    saved.push_back(values);
    return !failing;
  }
  std::vector<PrefMap> saved;
  bool failing = false;
};

class GameEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = Resources::SetProvider(std::make_shared<FolderResourceProvider>(TESSARY_ASSETS_DIR));
    settings.prefs = std::make_shared<PrefsStore>(backend);
    settings.seed = 7;
  }
  void TearDown() override {
    Resources::SetProvider(previous);
    PlayerPrefs::UseMemory();
  }
  std::shared_ptr<ResourceProvider> previous;
  std::shared_ptr<RecordingBackend> backend = std::make_shared<RecordingBackend>();
  App::GameSettings settings;
};

TEST_F(GameEntryTest, StartsTheFirstLevelAndItBecomesPlayableFrameByFrame) {
  App::GameEntry entry(settings);
  EXPECT_THROW(entry.controller(), std::logic_error);
  entry.Start();
  EXPECT_THROW(entry.Start(), std::logic_error);
  EXPECT_THROW(entry.controller(), std::logic_error);  // start-up comes first
  int frames = 0;
  auto playing = [&] {
    const Gameplay::GameController* game = entry.FindController();
    return game && game->State() == Gameplay::GameController::GameState::Running;
  };
  // Start-up waits on a worker (the remote configuration's dependency fix), which
  // takes real time however fast frames go: the budget is real time, not frames.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!playing() && std::chrono::steady_clock::now() < until) {
    entry.Frame(1.0f / 60.0f);
    testwait::RunWorkers();  // where the page's browser would run them, between frames
    std::this_thread::yield();
    ++frames;
  }
  EXPECT_EQ(entry.controller().State(), Gameplay::GameController::GameState::Running);
  EXPECT_EQ(entry.engine().clock().frameCount, static_cast<std::uint64_t>(frames));
  EXPECT_TRUE(G::HasAudioPlayer());
}

TEST_F(GameEntryTest, ShutdownRaisesPauseThenQuitAndSavesWhatTheyWrote) {
  std::vector<std::string> heard;
  auto onPause = Application::OnApplicationPause().Add([&](bool paused) {
    heard.push_back(paused ? "pause" : "resume");
  });
  auto onQuit = Application::OnApplicationQuit().Add([&] {
    heard.push_back("quit");
    PlayerPrefs::SetInt("written_on_quit", 1);
  });
  {
    App::GameEntry entry(settings);
    entry.Start();
    entry.Frame(1.0f / 60.0f);
    entry.SetPaused(true);
    entry.SetPaused(false);
    const std::size_t savesBefore = backend->saved.size();
    EXPECT_TRUE(entry.Shutdown());
    ASSERT_EQ(backend->saved.size(), savesBefore + 1);
    EXPECT_EQ(backend->saved.back().count("written_on_quit"), 1u);
    EXPECT_TRUE(entry.Shutdown());  // once only
    EXPECT_EQ(backend->saved.size(), savesBefore + 1);
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"pause", "resume", "pause", "quit"}));
  EXPECT_FALSE(G::HasAudioPlayer());  // the registry does not outlive the engine's objects
  EXPECT_FALSE(Engine::HasCurrent());
  Application::OnApplicationPause().Remove(onPause);
  Application::OnApplicationQuit().Remove(onQuit);
}

TEST_F(GameEntryTest, ProgressThatCannotBeKeptFailsTheShutdownAndLeavingShutsDown) {
  {
    App::GameEntry entry(settings);
    entry.Start();
    backend->failing = true;
    EXPECT_FALSE(entry.Shutdown());
  }
  backend->failing = false;
  auto entry = std::make_unique<App::GameEntry>(settings);
  entry->Start();
  const std::size_t before = backend->saved.size();
  entry.reset();  // never shut down by hand
  EXPECT_EQ(backend->saved.size(), before + 1);
}

// A remote configuration answer that comes while the game exits: the entry's end stops
// the fetch, and the answer, delivered from another thread afterwards, writes nothing.
class HeldHttp : public Http {
 public:
  void Get(HttpRequest, std::function<void(HttpResponse)> done) override {
    std::lock_guard lock(mutex);
    held.push_back(std::move(done));
  }
  std::mutex mutex;
  std::vector<std::function<void(HttpResponse)>> held;
};

TEST_F(GameEntryTest, AnAnswerDuringExitWritesNothing) {
  auto http = std::make_shared<HeldHttp>();
  auto previousHttp = SetHttp(http);
  sdk::ServicesConfig config;
  config.remoteConfigAddress = "http://127.0.0.1:9/config";
  sdk::ServicesConfig::Set(config);
  std::size_t saves = 0;
  {
    App::GameEntry entry(settings);
    entry.Start();
    for (int i = 0; i < 600 && http->held.empty(); ++i) entry.Frame(1.0f / 60.0f);
    ASSERT_EQ(http->held.size(), 1u);
    entry.Shutdown();
    saves = backend->saved.size();
  }
  HttpResponse answer;
  answer.status = 200;
  answer.body = R"({"enable_ads_android":"1"})";
#ifdef __EMSCRIPTEN__
  http->held[0](answer);  // no threads there: the browser's callback comes on the page's own
#else
  std::thread late([&] { http->held[0](answer); });
  late.join();
#endif
  EXPECT_EQ(backend->saved.size(), saves);
  EXPECT_FALSE(backend->LoadSide(Firebase::RemoteConfig::kCacheFile, 1 << 20));
  sdk::ServicesConfig::Set({});
  SetHttp(previousHttp);
}

// Two copies of the game on one data folder: the second says so and keeps nothing, so
// the first one's saves (and its temporary files) are untouched.
TEST_F(GameEntryTest, ASecondCopyOnTheSameDataFolderKeepsNothing) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "a page's storage has no second process to share it with";
#endif
  testsupport::TempFolder dir;
  const std::string previousFolder = Application::DataFolder();
  Application::SetDataFolder(dir.path().string());
  App::GameSettings own;  // the data folder's store
  {
    auto first = std::make_unique<App::GameEntry>(own);
    EXPECT_FALSE(first->DataFolderInUse());
    const std::shared_ptr<PrefsStore> firstStore = PlayerPrefs::Shared();
    LogCapture log;
    {
      App::GameEntry second(own);
      EXPECT_TRUE(second.DataFolderInUse());
      EXPECT_TRUE(log.Contains("is in use by another copy of the game"));
      PlayerPrefs::SetInt("second", 2);
      EXPECT_TRUE(PlayerPrefs::Save());
    }
    firstStore->SetInt("first", 1);
    EXPECT_TRUE(firstStore->Save());
    first.reset();
  }
  PrefsStore stored(std::make_shared<FilePrefsBackend>(dir.path() / "prefs.json"));
  EXPECT_EQ(stored.GetInt("first"), 1);
  EXPECT_FALSE(stored.HasKey("second"));
  App::GameEntry later(own);  // the first copy has gone: the folder is free again
  EXPECT_FALSE(later.DataFolderInUse());
  Application::SetDataFolder(previousFolder);
}

// Progress that cannot be saved stays in memory: the save is tried again every few
// seconds, the player is told once, and the first save that works keeps it all.
TEST_F(GameEntryTest, ASaveThatFailsIsTriedAgainAndThePlayerIsToldOnce) {
  App::GameEntry entry(settings);
  entry.Start();
  backend->failing = true;
  LogCapture log;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      entry.Frame(1.0f / 60.0f);
      testwait::RunWorkers();
      std::this_thread::yield();
    }
  };
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!entry.FindController() && std::chrono::steady_clock::now() < until) frames(1);
  ASSERT_NE(entry.FindController(), nullptr);
  PlayerPrefs::SetInt("progress", 5);
  EXPECT_FALSE(PlayerPrefs::Save());
  frames(60 * 25);
  const std::size_t tries = backend->saved.size();
  EXPECT_GE(tries, 3u);
  int told = 0;
  for (const auto& line : log.Lines()) told += line.text.find("progress cannot be saved") != std::string::npos;
  EXPECT_EQ(told, 1);
  backend->failing = false;
  frames(60 * 11);
  EXPECT_FALSE(PlayerPrefs::Store().SaveFailing());
  EXPECT_EQ(std::get<int>(backend->saved.back().at("progress")), 5);
}

}  // namespace
