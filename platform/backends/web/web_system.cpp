/*
 * Answers the engine's settings, folders and log lines from the page, with GetEnv matching a fixed
 * list of names, so a new setting stays unset until it gets a line of its own there.
 */
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/backends/web/web_glue.h"
#include "platform/backends/web/web_host.h"
#include "platform/data/file_system.h"

namespace platform::web {
namespace {

// A text the glue malloc'd, as a setting.
std::optional<std::string> Taken(char* value) {
  if (!value) return std::nullopt;
  // Copied first, as the free ends the glue's buffer.
  std::string text(value);
  std::free(value);
  return text;
}

class WebSystem final : public System {
 public:
  std::optional<std::string> GetEnv(std::string_view name) const override {
    if (name == "TESSARY_ASSETS") return std::string(kAssetsFolder);
    if (name == "TESSARY_SERVICES_FILE") {
      const std::string file = std::string(kAssetsFolder) + "/" + kServicesFile;
      // Looked up on each call: a bundle without the file reads as unset, not as a path that fails
      // to open.
      if (Files().Kind(file) == FileKind::File) return file;
      return std::nullopt;
    }
    if (name == "TESSARY_LOG") return Taken(web_query_value("TESSARY_LOG"));
    if (name == "TESSARY_REMOTE_CONFIG") return Taken(web_query_address("TESSARY_REMOTE_CONFIG"));
    return std::nullopt;
  }

  std::optional<std::filesystem::path> ExecutablePath() const override { return std::nullopt; }

  std::string DataFolder() const override { return kDataFolder; }

  void WriteLogLine(LogLevel level, std::string_view text) override {
    // A view need not end in a zero byte, so a terminated copy crosses.
    web_console(static_cast<int>(level), std::string(text).c_str());
  }
};

}  // namespace

std::shared_ptr<System> MakeWebSystem() { return std::make_shared<WebSystem>(); }

}  // namespace platform::web

