// The game's one start-up and one frame function, shared by every front end. A front
// end makes a GameEntry, calls Start() once, then Frame() once per displayed frame
// (the desktop loop and the web page's main loop alike; the headless runner with its
// simulated step), raises SetPaused() when the window or page goes to the background,
// and ends with Shutdown(), which tells the game it is quitting and keeps the
// player's progress.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/data/file_system.h"

namespace platform {
class Engine;
class PrefsStore;
}  // namespace platform

namespace Gameplay {
class GameController;
}

namespace App {

struct GameSettings {
  // Where progress is kept: this store if given; else an in-memory one for a fresh
  // player (nothing read or written); else the preference file of the data folder.
  // Analytics events go to the events file beside that preference file, and stay in
  // memory with a given store or a fresh player.
  std::shared_ptr<platform::PrefsStore> prefs;
  bool freshPlayer = false;
  std::optional<std::uint32_t> seed;  // fixes the random draws (level pools, colours, effects)
  int screenWidth = 1080;             // pixels
  int screenHeight = 1920;            // pixels
  float screenDpi = 420;
};

class GameEntry {
 public:
  // The data folder's lock file.
  static constexpr char kLockFile[] = "tessary.lock";

  // Makes the engine and installs the player's store; nothing of the game exists yet.
  explicit GameEntry(GameSettings settings = {});
  // Shuts down first when Start() ran and Shutdown() did not.
  ~GameEntry();
  GameEntry(const GameEntry&) = delete;
  GameEntry& operator=(const GameEntry&) = delete;

  // Registers the game's scenes and loads the start-up scene, as the app does on a
  // device: the frames that follow bring up the services, then the gameplay scene
  // opens and its first level starts. Once.
  void Start();
  // One frame of `realDeltaSeconds` of real time. While progress cannot be saved it is
  // kept in memory, the save is tried again every few seconds, and the player is told
  // once.
  void Frame(float realDeltaSeconds);
  // The app goes to the background (true) or comes back (false).
  void SetPaused(bool paused);
  // Raises the pause and quit notifications, so whatever waits to be saved is saved,
  // then writes the player's store. False when the progress could not be kept. Once;
  // later calls return the first answer.
  bool Shutdown();

  platform::Engine& engine() { return *_engine; }
  // True when another running copy of the game holds the data folder: this copy then
  // plays as a fresh player, keeping nothing on disk, and has said so in the log.
  bool DataFolderInUse() const { return _dataFolderInUse; }
  // The game being played, once the gameplay scene has opened (none before).
  Gameplay::GameController* FindController() const;
  // The same; raises std::logic_error before the gameplay scene has opened.
  Gameplay::GameController& controller();

 private:
  static constexpr float kRetrySaveSeconds = 10;
  bool LockDataFolder();
  void keepProgress(float realDeltaSeconds);
  GameSettings _settings;
  std::unique_ptr<platform::Engine> _engine;
  std::unique_ptr<platform::FileSystem::Lock> _folderLock;  // the data folder's, for the life of the game
  bool _dataFolderInUse = false;
  bool _toldSaveFails = false;  // the player heard that progress cannot be saved
  float _retrySaveIn = 0;       // real seconds until a failed save is tried again
  bool _started = false;
  std::optional<bool> _shutdown;  // the answer of Shutdown(), once it ran
};

}  // namespace App
