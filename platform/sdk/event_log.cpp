#include "platform/sdk/event_log.h"

#include <chrono>
#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/recent.h"
#include "platform/data/atomic_file.h"
#include "platform/data/file_system.h"

namespace platform::EventLog {
namespace {

struct Sink {
  std::mutex mutex;
  std::optional<std::filesystem::path> file;
  std::vector<std::string> lines;
  bool failing = false;  // the last write failed: the next failure is not logged again
};

Sink& S() {
  static auto* sink = new Sink();  // events may still come while the program exits
  return *sink;
}

std::string Encode(std::string_view sdk, std::string_view event, const std::vector<Parameter>& params) {
  nlohmann::ordered_json line;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  line["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(now).count() / 1000.0;
  line["sdk"] = sdk;
  line["event"] = event;
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const Parameter& p : params) {
    std::visit([&](const auto& v) { values[p.name] = v; }, p.value);
  }
  line["params"] = std::move(values);
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool AppendTo(const std::filesystem::path& file, const std::string& line, std::string& why) {
  if (!Files().MakeFolders(file.parent_path(), why)) return false;
  // The line and its end in one write, so a crash cannot leave a whole line unended.
  return Files().Append(file, line + '\n', why);
}

// A file that ends inside a line was cut off while that line was written (a crash, a
// full disk): the torn piece goes, so the next line starts on a line of its own and
// every earlier line stays whole.
void RepairTornEnd(const std::filesystem::path& file) {
  RemoveLeftoverTemporaries(file);
  if (Files().Kind(file) != FileKind::File) return;
  // Only the end is read: the file grows for good, and a start must not pay for it.
  std::string why;
  std::uint64_t size = 0;
  const std::optional<std::string> last = Files().ReadRange(file, 0, 0, size, why) && size > 0
                                              ? Files().ReadRange(file, size - 1, 1, size, why)
                                              : std::nullopt;
  if (!last || last->empty() || last->back() == '\n') return;
  constexpr std::size_t kChunk = 64 * 1024;
  std::uint64_t keep = 0;
  for (std::uint64_t end = size; end > 0;) {
    const std::uint64_t start = end > kChunk ? end - kChunk : 0;
    std::uint64_t now = 0;
    const std::optional<std::string> chunk = Files().ReadRange(file, start, static_cast<std::size_t>(end - start), now, why);
    if (!chunk || now != size) return;  // changed while read: left as it is
    const std::size_t newline = chunk->rfind('\n');
    if (newline != std::string::npos) {
      keep = start + newline + 1;
      break;
    }
    end = start;
  }
  if (Files().Truncate(file, keep, why)) {
    Log::Warning("the events file " + file.string() + " ended in a torn line; its " + std::to_string(size - keep) +
                 " bytes were dropped");
  }
}

}  // namespace

void Append(std::string_view sdk, std::string_view event, const std::vector<Parameter>& params) {
  const std::string line = Encode(sdk, event, params);
  Sink& s = S();
  std::lock_guard lock(s.mutex);
  PushRecent(s.lines, line);
  if (!s.file) return;
  std::string why;
  if (AppendTo(*s.file, line, why)) {
    s.failing = false;
  } else if (!s.failing) {
    s.failing = true;
    Log::Error("analytics events could not be written to " + s.file->string() + ": " + why +
               "; play goes on, events are kept in memory");
  }
}

void UseFile(std::filesystem::path file) {
  std::lock_guard lock(S().mutex);
  RepairTornEnd(file);
  S().file = std::move(file);
  S().lines.clear();
  S().failing = false;
}

void UseMemory() {
  std::lock_guard lock(S().mutex);
  S().file.reset();
  S().lines.clear();
  S().failing = false;
}

std::filesystem::path DefaultFile() { return std::filesystem::path(Application::DataFolder()) / "events.jsonl"; }

std::vector<std::string> Lines() {
  std::lock_guard lock(S().mutex);
  return S().lines;
}

}  // namespace platform::EventLog
