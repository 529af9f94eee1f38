/*
 * Launches the whole game in-process and checks what start-up leaves in the preferences, the
 * scene, the services and the log. The fixture installs the asset folder and the service settings
 * process-wide, keeps one in-memory preference store across launches, and steps frames until a
 * level runs uncovered. Whatever a launch is meant to see, such as stored keys, faults or a broken
 * level, is therefore put in place before it. One test leaves the game out and runs guarded
 * start-up steps on a bare engine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/constants.h"
#include "app/debug_build.h"
#include "ads/i_ads_service.h"
#include "app/g.h"
#include "app/game_entry.h"
#include "gameplay/game_controller.h"
#include "levels/player_pref_helper.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/prefs.h"
#include "platform/data/resources.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/sdk/firebase.h"
#include "platform/sdk/haptics.h"
#include "platform/sdk/mobile_ads.h"
#include "platform/sdk/services_config.h"
#include "screens/framework/scene_manager.h"
#include "support/wait.h"

using namespace platform;
using Gameplay::GameController;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// The game started the way a front end starts it, frame by frame, on the shipped
// assets, with an ads network that answers at once.
class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = Resources::SetProvider(std::make_shared<FolderResourceProvider>(TESSARY_ASSETS_DIR));
    sdk::ServicesConfig config;
    config.adsLoadDelaySeconds = 0.0;
    config.adsVideoSeconds = 0.05;
    sdk::ServicesConfig::Set(config);
    settings.prefs = store;
    settings.seed = 11;
  }
  // The game is destroyed first, while the provider and configuration it ran on are still
  // installed. Both are process-wide, so they are then put back for the next test.
  void TearDown() override {
    entry.reset();
    Resources::SetProvider(previous);
    sdk::ServicesConfig::Set({});
    PlayerPrefs::UseMemory();
  }

  // A new launch of the game on the same stored preferences.
  void Launch() {
    // Assigning alone would build the new game before destroying the old one, and two games would
    // briefly exist at once.
    entry.reset();
    entry = std::make_unique<App::GameEntry>(settings);
    entry->Start();
  }
  // Gives nullptr when the scene holds no such object. The pointer belongs to the engine and dies
  // with the start-up scene, so it must not be kept across the change to gameplay.
  Entrances::DebugBuild* StartupObject() {
    GameObject* o = entry->engine().Find("DebugBuild");
    return o ? o->GetComponent<Entrances::DebugBuild>() : nullptr;
  }
  // There may be no controller yet while start-up is still running, which counts as not playing.
  bool Playing() {
    const GameController* game = entry->FindController();
    return game && game->State() == GameController::GameState::Running;
  }
  // Until the first level reads swipes and the fade-in no longer covers it.
  void RunUntilPlaying() {
    // The remote configuration's dependency fix completes on a worker: frames give it
    // real time too.
    for (int i = 0; i < 2000 && (!Playing() || ZZ::SceneManager::ActiveShield()); ++i) {
      entry->Frame(kStep);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
      testwait::RunWorkers();
    }
    // A failed ASSERT returns from this helper only; the calling test carries on after it.
    ASSERT_TRUE(Playing());
    ASSERT_FALSE(ZZ::SceneManager::ActiveShield());
  }

  std::shared_ptr<ResourceProvider> previous;
  // Outlives each game, which is how a second launch finds what the first one stored. The settings
  // hold their own pointer to it, so a test that replaces the store must assign settings.prefs
  // again.
  std::shared_ptr<PrefsStore> store = std::make_shared<PrefsStore>(std::make_shared<MemoryPrefsBackend>());
  App::GameSettings settings;
  std::unique_ptr<App::GameEntry> entry;
};

TEST_F(Startup, TheFirstLaunchStoresTheJoinDateAndLaterOnesKeepIt) {
  Launch();
  EXPECT_FALSE(store->HasKey(C::PlayerPrefKeys::JoinDate));  // recorded on the first frame
  entry->Frame(kStep);
  entry->Frame(kStep);
  const std::string date = store->GetString(C::PlayerPrefKeys::JoinDate, "");
  ASSERT_EQ(date.size(), 8u);
  EXPECT_EQ(date, Entrances::DebugBuild::Today());
  EXPECT_EQ(date.find_first_not_of("0123456789"), std::string::npos);

  // A date that cannot be today's tells keeping from rewriting: a launch that stored the date
  // again would replace it.
  store->SetString(C::PlayerPrefKeys::JoinDate, "20190305");
  Launch();
  RunUntilPlaying();
  EXPECT_EQ(store->GetString(C::PlayerPrefKeys::JoinDate, ""), "20190305");
}

TEST_F(Startup, TheGameplaySceneIsRequestedAtTheFirstEndOfFrameCheckAfterTheServicesAreReady) {
  Launch();
  std::optional<std::uint64_t> readyFrame;
  Entrances::DebugBuild* startup = nullptr;
  for (int i = 0; i < 2000 && !readyFrame; ++i) {
    entry->Frame(kStep);
    std::this_thread::sleep_for(std::chrono::microseconds(500));  // the dependency fix runs on a worker
    testwait::RunWorkers();
    if (!startup) startup = StartupObject();
    if (startup && startup->IsGameReady()) readyFrame = Time::frameCount();
    // A requested frame of 0 stands for no request yet, so this catches a scene change asked for
    // before the services are ready.
    if (startup && !startup->IsGameReady()) {
      EXPECT_EQ(startup->SceneRequestedFrame(), 0u);
    }
  }
  ASSERT_TRUE(readyFrame);
  // The services take a frame each, one after the other.
  EXPECT_GT(*readyFrame, 3u);
  // Equal frame numbers mean the request came in the very frame that readiness was first seen.
  // This has to be read before RunUntilPlaying, after which the start-up object is gone and the
  // pointer is stale.
  EXPECT_EQ(startup->SceneRequestedFrame(), *readyFrame);
  EXPECT_TRUE(G::HasDataService());
  EXPECT_TRUE(G::HasAudioPlayer());
  EXPECT_TRUE(G::HasAdsService());
  EXPECT_TRUE(G::HasRemoteConfigService());
  RunUntilPlaying();
  EXPECT_EQ(ZZ::SceneManager::CurrentSceneName(), C::Scenes::Tessary);
  EXPECT_EQ(entry->engine().Find("DebugBuild"), nullptr);  // the start-up scene went
  for (const char* survivor : {"Crashlytic", "AdsRewardHelper", "AudioPlayer"}) {
    EXPECT_NE(entry->engine().Find(survivor), nullptr) << survivor;
  }
}

TEST_F(Startup, HapticsFollowTheStoredSwitchAndNoBannerIsEverLoaded) {
  struct Case {
    // An empty value means the key is never written, which must behave like a stored 1.
    std::optional<int> stored;
    bool on;
  };
  for (const Case& c : {Case{0, false}, Case{std::nullopt, true}, Case{1, true}}) {
    // A fresh store for each case, so that a switch written by the case before cannot pass for the
    // missing one.
    store = std::make_shared<PrefsStore>(std::make_shared<MemoryPrefsBackend>());
    settings.prefs = store;
    if (c.stored) store->SetInt(Haptics::kEnabledKey, *c.stored);
    Launch();
    RunUntilPlaying();
    EXPECT_EQ(Haptics::IsEnabled(), c.on) << (c.stored ? *c.stored : -1);
    // Start-up prepares the rewarded video, and nothing else.
    EXPECT_TRUE(testwait::Until([] { return G::AdsService().IsRewardedAdLoaded(); }, 5.0, &entry->engine()));
    // That something never appears cannot be waited for, so the engine runs another 0.2 s to give
    // a banner its chance.
    testwait::For(0.2, &entry->engine());
    EXPECT_TRUE(MobileAds::VisibleBanners().empty());
  }
}

TEST_F(Startup, ACompletedLevelContinuesWithTheStoredNextLevelAfterARestartOfTheGame) {
  Launch();
  RunUntilPlaying();
  EXPECT_EQ(Data::PlayerPrefHelper::GetCurrentLevelMapId(), "level_easy_1");
  // Level 1 is one roll up.
  Input::Feed().Drag(0, {540, 700}, {540, 900}, 3);
  // Stops on the frame the board completes, or after 120 frames (2 s). Shutting down right then
  // leaves the completion screen unfinished, so the next level must already be stored by that
  // point.
  for (int i = 0; i < 120 && !entry->controller().IsBoardCompleted(); ++i) entry->Frame(kStep);
  ASSERT_TRUE(entry->controller().IsBoardCompleted());
  EXPECT_TRUE(entry->Shutdown());

  Launch();  // before the screen's 2.3 s were up
  RunUntilPlaying();
  EXPECT_EQ(Data::PlayerPrefHelper::GetCurrentLevel(), 2);
  EXPECT_EQ(Data::PlayerPrefHelper::GetCurrentLevelMapId(), "level_easy_2");
}

TEST(StartupSteps, AStepThatFailsOrHangsIsLoggedAndTheNextStepRuns) {
  Engine engine;
  LogCapture log;
  bool reachedTheEnd = false;
  // The coroutine reaches the captured variables through this lambda object, so it has to stay
  // alive until the routine ends.
  auto sequence = [&]() -> Routine {
    // With no co_yield in it this lambda is a plain function: it throws when called, before there
    // is a routine to run. The next one is a coroutine and throws only after being resumed, so the
    // guard must catch in both places.
    co_yield G::GuardedStep("made badly", []() -> Routine { throw std::runtime_error("no such service"); });
    co_yield G::GuardedStep("fails later", []() -> Routine {
      co_yield WaitForEndOfFrame{};
      throw std::runtime_error("lost its SDK");
    });
    co_yield G::GuardedStep(
        "never ends",
        []() -> Routine {
          for (;;) co_yield WaitForNextFrame{};
        },
        0.5);
    reachedTheEnd = true;
  };
  engine.CreateObject("Startup")->StartCoroutine(sequence());
  // 45 frames are 0.75 s. The endless step uses up 0.5 s, or 30 frames, which leaves about 15 for
  // the other steps.
  engine.Run(45, kStep);
  EXPECT_TRUE(reachedTheEnd);
  EXPECT_TRUE(log.Contains("start-up: made badly failed (no such service)"));
  EXPECT_TRUE(log.Contains("start-up: fails later failed (lost its SDK)"));
  EXPECT_TRUE(log.Contains("start-up: never ends did not finish in 0.5 s"));
}

// The stored level's file is broken (an update, a damaged install): the game chooses a
// level again and plays, instead of showing no board on every start.
TEST_F(Startup, ABrokenCurrentLevelFileIsReplacedAndPlayGoesOn) {
  class BreakOne : public ResourceProvider {
   public:
    BreakOne(std::shared_ptr<ResourceProvider> real, std::string broken) : _real(std::move(real)), _broken(std::move(broken)) {}
    std::optional<std::string> LoadText(std::string_view path) override {
      // Only this exact path gets the cut-off JSON, whose object is never closed; the other levels
      // still load, so there is something to choose instead.
      if (path == _broken) return std::string("{\"width\": 3");
      return _real->LoadText(path);
    }

   private:
    std::shared_ptr<ResourceProvider> _real;
    std::string _broken;
  };
  const std::string broken = C::GameplayConfig::DefaultLevels()[0];
  // Takes the place of the provider from SetUp. The returned one can be dropped because TearDown
  // restores the provider from before the fixture.
  Resources::SetProvider(std::make_shared<BreakOne>(std::make_shared<FolderResourceProvider>(TESSARY_ASSETS_DIR),
                                                    "Levels/" + broken));
  LogCapture log;
  Launch();
  RunUntilPlaying();
  EXPECT_TRUE(log.Contains("cannot be loaded"));
  EXPECT_NE(Data::PlayerPrefHelper::GetCurrentLevelMapId(), broken);
  EXPECT_NE(store->GetString(C::PlayerPrefKeys::GameConfig::CurrentLevelMapId, ""), broken);
}

// Every outside service failing in each of its ways: start-up still reaches the
// gameplay screen, and what went wrong is in the log.
TEST_F(Startup, EachFaultOfTheOutsideServicesIsLoggedAndPlayGoesOn) {
  // Remote configuration fetched from an address nothing answers at, with the
  // stand-in's dependency check and fetch outcome ("" for their defaults).
  const auto unanswered = [](std::string dependencies, std::string outcome) {
    // Copies both strings, since the returned function is called long after the parameters are
    // gone.
    return [=](sdk::ServicesConfig& c) {
      c.dependencies = dependencies;
      c.remoteConfigOutcome = outcome;
      c.remoteConfigAddress = "http://127.0.0.1:9/config";
    };
  };
  const struct {
    const char* what;
    std::function<void(sdk::ServicesConfig&)> set;
    const char* logged;  // empty: no "Fetch" line may appear
  } cases[] = {
      {"crash reporting fails", [](sdk::ServicesConfig& c) { c.crashReportingFails = true; },
       "start-up: crash reporting failed (the crash-reporting SDK did not start)"},
      {"social SDK fails", [](sdk::ServicesConfig& c) { c.socialFails = true; }, "Facebook: could not start"},
      {"dependencies stay missing", unanswered("missing", ""),
       "Could not resolve all Firebase dependencies: UnavailableMissing"},
      {"a dependency fix that works", unanswered("fixable", "canceled"), "Fetch canceled."},
      {"a fetch still pending", unanswered("", "pending"), "Latest Fetch call still pending."},
      {"a fetch that never ends", unanswered("", "never"), ""},
      {"a dependency fix that never ends", [](sdk::ServicesConfig& c) { c.dependencyFixSeconds = 3600; },
       "start-up: remote configuration did not finish in 30 s"},
      {"ad loads that never complete", [](sdk::ServicesConfig& c) { c.adsLoadsPending = true; }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts from the defaults on each pass, so a case shows its own fault and not those of
    // earlier ones.
    sdk::ServicesConfig config;
    config.adsLoadDelaySeconds = 0.0;
    c.set(config);
    sdk::ServicesConfig::Set(config);
    Firebase::App::ForgetFix();
    // Opened before the launch to catch the start-up lines, and anew for each case so that an
    // earlier case's line cannot satisfy this one.
    LogCapture log;
    Launch();
    RunUntilPlaying();
    // The line may come after play has begun, so it is awaited for up to 5 s. Where none is
    // expected, 30 more frames (0.5 s) give an unwanted one time to show up.
    if (*c.logged) {
      ASSERT_TRUE(testwait::Until([&] { return log.Contains(c.logged); }, 5.0, &entry->engine())) << c.logged;
    } else {
      entry->engine().Run(30, kStep);
      EXPECT_FALSE(log.Contains("Fetch "));
    }
    if (config.adsLoadsPending) {
      testwait::For(0.2, &entry->engine());
      EXPECT_FALSE(G::AdsService().IsRewardedAdLoaded()) << "a load that never completes leaves no video";
    }
    // Ends the game while its own configuration is still set; otherwise it would live on until the
    // next Launch, after the next case's settings are in.
    entry.reset();
  }
}

}  // namespace
