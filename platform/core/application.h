// Notifications about the application as a whole. Front ends raise them: the desktop
// window on minimise and close, the web page on visibility change and page hide, the
// headless runner on exit.
#pragma once

#include <string>

#include "platform/core/event.h"

namespace platform {

class Application {
 public:
  // true when the app goes to the background, false when it comes back.
  static Event<bool>& OnApplicationPause();
  static Event<>& OnApplicationQuit();

  static void NotifyPause(bool paused) { OnApplicationPause().Invoke(paused); }
  static void NotifyQuit() { OnApplicationQuit().Invoke(); }

  static std::string Version();
  // The folder where the game keeps its own files, as the host has it (by default
  // $XDG_DATA_HOME/tessary or ~/.local/share/tessary); SetDataFolder overrides it.
  static std::string DataFolder();
  static void SetDataFolder(std::string folder);

  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
};

}  // namespace platform
