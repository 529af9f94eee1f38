// The host on a POSIX system: the process environment, /proc for the program's own
// path, standard error for the log.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/core/system.h"

namespace platform {
namespace {

class PosixSystem final : public System {
 public:
  std::optional<std::string> GetEnv(std::string_view name) const override {
    const char* value = std::getenv(std::string(name).c_str());
    if (!value) return std::nullopt;
    return std::string(value);
  }

  std::optional<std::filesystem::path> ExecutablePath() const override {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    return exe;
  }

  void WriteLogLine(LogLevel, std::string_view text) override {
    // One call per line, so lines from different threads do not interleave.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  }
};

}  // namespace

std::shared_ptr<System> MakeDefaultSystem() { return std::make_shared<PosixSystem>(); }

}  // namespace platform
