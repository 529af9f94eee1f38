#include "platform/core/system.h"

namespace platform {
namespace {

std::shared_ptr<System>& Current() {
  // Never destroyed: log lines written while the program exits still need a host.
  static auto* system = new std::shared_ptr<System>(MakeDefaultSystem());
  return *system;
}

// A setting of `system` that counts only when set and not empty.
std::optional<std::string> SettingOf(const System& system, std::string_view name) {
  auto value = system.GetEnv(name);
  if (value && value->empty()) return std::nullopt;
  return value;
}

}  // namespace

std::string System::DataFolder() const {
  if (auto xdg = SettingOf(*this, "XDG_DATA_HOME")) return *xdg + "/tessary";
  if (auto home = SettingOf(*this, "HOME")) return *home + "/.local/share/tessary";
  return ".tessary";
}

System& CurrentSystem() { return *Current(); }

std::shared_ptr<System> SetSystem(std::shared_ptr<System> system) {
  std::shared_ptr<System> previous = Current();
  Current() = system ? std::move(system) : MakeDefaultSystem();
  return previous;
}

std::optional<std::string> GetSetting(std::string_view name) { return SettingOf(CurrentSystem(), name); }

}  // namespace platform
