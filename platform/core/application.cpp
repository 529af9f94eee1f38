/*
 * Keeps application-wide state in function-local statics, each built on first use, so code that
 * runs during static initialisation can already subscribe or set values.
 */
#include "platform/core/application.h"

#include "platform/core/system.h"

namespace platform {
namespace {
std::string& DataFolderOverride() {
  static std::string folder;
  return folder;
}
int& FrameRate() {
  static int fps = 60;
  return fps;
}
}  // namespace

Event<bool>& Application::OnApplicationPause() {
  static Event<bool> event;
  return event;
}

Event<>& Application::OnApplicationQuit() {
  static Event<> event;
  return event;
}

std::string Application::Version() {
#ifdef TESSARY_VERSION
  return TESSARY_VERSION;
#else
  return "0.1.0";
#endif
}

std::string Application::DataFolder() {
  // An empty override counts as none, so SetDataFolder("") brings back the folder the host gives.
  if (!DataFolderOverride().empty()) return DataFolderOverride();
  return CurrentSystem().DataFolder();
}

void Application::SetDataFolder(std::string folder) { DataFolderOverride() = std::move(folder); }

int Application::TargetFrameRate() { return FrameRate(); }
void Application::SetTargetFrameRate(int fps) { FrameRate() = fps; }

}  // namespace platform
