/*
 * Looks settings up in a map and keeps log text, without its level, under a mutex.
 */
#include "platform/backends/headless/memory_system.h"

namespace platform {

void MemorySystem::UnsetEnv(std::string_view name) {
  // Erasing by iterator needs no temporary std::string; an absent name changes nothing.
  if (auto it = _env.find(name); it != _env.end()) _env.erase(it);
}

std::optional<std::string> MemorySystem::GetEnv(std::string_view name) const {
  auto it = _env.find(name);
  if (it == _env.end()) return std::nullopt;
  return it->second;
}

void MemorySystem::WriteLogLine(LogLevel, std::string_view text) {
  std::lock_guard lock(_mutex);
  _lines.emplace_back(text);
}

std::vector<std::string> MemorySystem::LogLines() const {
  std::lock_guard lock(_mutex);
  // Copied while the lock is held, so later writes cannot disturb the caller's list.
  return _lines;
}

}  // namespace platform
