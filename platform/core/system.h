// The host the game runs on, as the engine reaches it: settings from the environment,
// where the running program is, and where log lines go. The linked backend provides
// the default (the POSIX one for the headless runner and the desktop window); a front
// end may install its own at start, before the first log line, and tests install an
// in-memory one (platform/backends/headless/memory_system.h). Other host services
// (HTTP, worker threads) are interfaces of their own beside this one, installed the
// same way.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/log.h"

namespace platform {

class System {
 public:
  virtual ~System() = default;

  // An environment setting; none when it is not set.
  virtual std::optional<std::string> GetEnv(std::string_view name) const = 0;

  // The running program's own file, links resolved; none where there is no such file.
  virtual std::optional<std::filesystem::path> ExecutablePath() const = 0;

  // Shows one log line (`text` is the whole line, without a line break) where the host
  // shows them; `level` lets a host pick a channel. Called from any thread.
  virtual void WriteLogLine(LogLevel level, std::string_view text) = 0;

  // The folder of the player's files (preferences, the events file) when the program
  // names none. By default from the host's settings: $XDG_DATA_HOME/tessary, else
  // $HOME/.local/share/tessary, else .tessary; a host with a fixed folder says so here.
  virtual std::string DataFolder() const;
};

// The host in use; the backend's until something installs another.
System& CurrentSystem();
// Installs `system` (none puts the backend's back) and returns the previous one.
std::shared_ptr<System> SetSystem(std::shared_ptr<System> system);

// A setting that counts only when set and not empty.
std::optional<std::string> GetSetting(std::string_view name);

// Defined by the linked backend.
std::shared_ptr<System> MakeDefaultSystem();

}  // namespace platform
