// A host with nothing of the operating system in it: settings from a table, a program
// path only when one is given, log lines kept in memory. For tests and for runs that
// must not depend on the machine they happen on.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/system.h"

namespace platform {

class MemorySystem final : public System {
 public:
  MemorySystem() = default;
  explicit MemorySystem(std::map<std::string, std::string, std::less<>> env) : _env(std::move(env)) {}

  void SetEnv(std::string name, std::string value) { _env[std::move(name)] = std::move(value); }
  void UnsetEnv(std::string_view name);
  void SetExecutablePath(std::filesystem::path path) { _executable = std::move(path); }
  std::vector<std::string> LogLines() const;

  std::optional<std::string> GetEnv(std::string_view name) const override;
  std::optional<std::filesystem::path> ExecutablePath() const override { return _executable; }
  void WriteLogLine(LogLevel level, std::string_view text) override;

 private:
  std::map<std::string, std::string, std::less<>> _env;
  std::optional<std::filesystem::path> _executable;
  mutable std::mutex _mutex;
  std::vector<std::string> _lines;
};

// Installs a host for the lifetime of the object and puts the previous one back.
class ScopedSystem {
 public:
  explicit ScopedSystem(std::shared_ptr<System> system) : _previous(SetSystem(std::move(system))) {}
  ~ScopedSystem() { SetSystem(std::move(_previous)); }
  ScopedSystem(const ScopedSystem&) = delete;
  ScopedSystem& operator=(const ScopedSystem&) = delete;

 private:
  std::shared_ptr<System> _previous;
};

}  // namespace platform
