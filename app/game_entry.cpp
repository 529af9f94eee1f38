#include "app/game_entry.h"

#include <stdexcept>

#include "app/constants.h"
#include "app/g.h"
#include "ads/ads_service.h"
#include "analytics/tracking_manager.h"
#include "app/game_scenes.h"
#include "gameplay/game_controller.h"
#include "levels/x_random.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/quoted.h"
#include "platform/core/scene.h"
#include "platform/data/prefs.h"
#include "platform/render/screen.h"
#include "platform/sdk/event_log.h"
#include "platform/sdk/mobile_ads.h"
#include "platform/sdk/remote_config.h"
#include "screens/framework/scene_manager.h"
#include "screens/gameplay_controller.h"
#include "screens/message_box.h"

namespace App {

GameEntry::GameEntry(GameSettings settings) : _settings(std::move(settings)) {
  if (_settings.seed) Utils::XRandom::Seed(*_settings.seed);
  if (_settings.prefs) {
    platform::PlayerPrefs::Use(_settings.prefs);
  } else if (_settings.freshPlayer) {
    platform::PlayerPrefs::UseMemory();
  } else if (!LockDataFolder()) {
    platform::PlayerPrefs::UseMemory();
  } else {
    platform::PlayerPrefs::Use(std::make_shared<platform::PrefsStore>(
        std::make_shared<platform::FilePrefsBackend>(platform::PlayerPrefs::DefaultFile())));
    // Analytics events go to the file beside the preferences; otherwise they stay in memory.
    platform::EventLog::UseFile(platform::EventLog::DefaultFile());
  }
  _engine = std::make_unique<platform::Engine>();
  platform::Screen::SetSize(_settings.screenWidth, _settings.screenHeight, _settings.screenDpi);
}

bool GameEntry::LockDataFolder() {
  // Two copies on one folder would overwrite each other's progress: the first keeps
  // the folder for as long as it runs, the lock going with its process however it ends.
  const std::filesystem::path folder = platform::PlayerPrefs::DefaultFile().parent_path();
  std::string why;
  if (platform::Files().MakeFolders(folder, why)) {
    _folderLock = platform::Files().TryLock(folder / kLockFile, why);
  }
  if (_folderLock) return true;
  _dataFolderInUse = true;
  platform::Log::Error("the data folder " + platform::QuotedIfOdd(folder.string(), 512) +
                       " is in use by another copy of the game (" + why +
                       "): this copy plays as a new player and keeps nothing");
  return false;
}

GameEntry::~GameEntry() {
  if (_started) Shutdown();
  // Nothing of the ads network may call back into a game that is going: its thread
  // stops first, then the process-wide ad event lists forget this game's handlers.
  platform::MobileAds::Reset();
  // Nor may a remote configuration answer: the fetch in flight and the SDK's worker
  // end here, before the store and the files they write go.
  platform::Firebase::RemoteConfig::Shutdown();
  Framework::Service::Ads::AdsService::ClearAllEvents();
  Utils::TrackingManager::Reset();
  // The registry refers to objects of this engine.
  G::Reset();
  _engine.reset();
}

void GameEntry::Start() {
  if (_started) throw std::logic_error("the game has started already");
  _started = true;
  // The way the app starts on a device: the first scene holds the start-up object,
  // which brings up the services and then opens the gameplay scene.
  RegisterGameScenes();
  platform::SceneManager::LoadSceneAsync(C::Scenes::Entrance, platform::LoadSceneMode::Single);
}

void GameEntry::Frame(float realDeltaSeconds) {
  _engine->Tick(realDeltaSeconds);
  keepProgress(realDeltaSeconds);
}

void GameEntry::keepProgress(float realDeltaSeconds) {
  const std::shared_ptr<platform::PrefsStore> store = platform::PlayerPrefs::Shared();
  if (!store->SaveFailing()) {
    _retrySaveIn = 0;
    return;
  }
  // Progress that could not be saved (a full disk, full browser storage) is all still
  // in memory: the save is tried again now and then, and the player hears of it once,
  // on the gameplay screen, where a popup does not get in the way of a scene change.
  if (!_toldSaveFails && ZZ::SceneManager::CurrentSceneName() == C::Scenes::Tessary &&
      !ZZ::SceneManager::ActiveShield()) {
    _toldSaveFails = true;
    platform::Log::Error("progress cannot be saved: the player is told, and the save is tried again every " +
                         std::to_string(static_cast<int>(kRetrySaveSeconds)) + " s");
    ZZ::SceneManager::View(C::Scenes::Popups::MessageBox, false, true,
                           std::make_shared<Scenes::Popups::MessageBoxData>(
                               "Progress not saved",
                               "Your progress cannot be saved right now. Play on: it is saved as soon as it can be."));
  }
  _retrySaveIn -= realDeltaSeconds;
  if (_retrySaveIn <= 0) {
    _retrySaveIn = kRetrySaveSeconds;
    store->Save();
  }
}

void GameEntry::SetPaused(bool paused) { platform::Application::NotifyPause(paused); }

bool GameEntry::Shutdown() {
  if (_shutdown) return *_shutdown;
  platform::Application::NotifyPause(true);
  platform::Application::NotifyQuit();
  _shutdown = platform::PlayerPrefs::Save();
  return *_shutdown;
}

Gameplay::GameController* GameEntry::FindController() const {
  auto* screen = dynamic_cast<Scenes::GameplayController*>(ZZ::SceneManager::Registered(C::Scenes::Tessary));
  return screen ? screen->GameController : nullptr;
}

Gameplay::GameController& GameEntry::controller() {
  Gameplay::GameController* controller = _started ? FindController() : nullptr;
  if (!controller) throw std::logic_error("the gameplay scene is not open yet");
  return *controller;
}

}  // namespace App
