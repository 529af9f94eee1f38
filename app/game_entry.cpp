#include "app/game_entry.h"

#include <stdexcept>

#include "app/constants.h"
#include "app/g.h"
#include "audio/audio_player.h"
#include "gameplay/game_controller.h"
#include "gameplay/gameplay_rig.h"
#include "levels/data_service.h"
#include "levels/x_random.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/data/prefs.h"
#include "platform/render/screen.h"
#include "platform/sdk/event_log.h"

namespace App {

GameEntry::GameEntry(GameSettings settings) : _settings(std::move(settings)) {
  if (_settings.seed) Utils::XRandom::Seed(*_settings.seed);
  if (_settings.prefs) {
    platform::PlayerPrefs::Use(_settings.prefs);
  } else if (_settings.freshPlayer) {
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

GameEntry::~GameEntry() {
  if (_started) Shutdown();
  // The registry refers to objects of this engine.
  G::Reset();
  _engine.reset();
}

void GameEntry::Start() {
  if (_started) throw std::logic_error("the game has started already");
  _started = true;
  platform::Engine& engine = *_engine;

  G::SetDataService(std::make_shared<Data::DataService>());
  platform::GameObject* audioObject = engine.CreateObject("AudioPlayer");
  engine.DontDestroyOnLoad(audioObject);
  auto* audio = audioObject->AddComponent<AudioPlayer>();
  audio->Init();
  audio->Ready(AudioPlayer::LoadCatalogue({C::AudioIds::Sound::ButtonClick, C::AudioIds::Sound::CubeFlipFinish,
                                           C::AudioIds::Sound::LevelFinish}),
               {});
  G::SetAudioPlayer(audio);

  // The rig registers the board and effect templates it builds from.
  Gameplay::GameplayRig rig = Gameplay::MakeGameplayRig();
  _controller = rig.Controller;
  _controller->Setup();
  _controller->Init();
}

void GameEntry::Frame(float realDeltaSeconds) { _engine->Tick(realDeltaSeconds); }

void GameEntry::SetPaused(bool paused) { platform::Application::NotifyPause(paused); }

bool GameEntry::Shutdown() {
  if (_shutdown) return *_shutdown;
  platform::Application::NotifyPause(true);
  platform::Application::NotifyQuit();
  _shutdown = platform::PlayerPrefs::Save();
  return *_shutdown;
}

Gameplay::GameController& GameEntry::controller() {
  if (!_controller) throw std::logic_error("the game has not started");
  return *_controller;
}

}  // namespace App
