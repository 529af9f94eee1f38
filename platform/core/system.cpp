#include "platform/core/system.h"

namespace platform {
namespace {

std::shared_ptr<System>& Current() {
  // Never destroyed: log lines written while the program exits still need a host.
  static auto* system = new std::shared_ptr<System>(MakeDefaultSystem());
  return *system;
}

}  // namespace

System& CurrentSystem() { return *Current(); }

std::shared_ptr<System> SetSystem(std::shared_ptr<System> system) {
  std::shared_ptr<System> previous = Current();
  Current() = system ? std::move(system) : MakeDefaultSystem();
  return previous;
}

std::optional<std::string> GetSetting(std::string_view name) {
  auto value = CurrentSystem().GetEnv(name);
  if (value && value->empty()) return std::nullopt;
  return value;
}

}  // namespace platform
