#include "platform/sdk/event_log.h"

#include <chrono>
#include <fstream>
#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/data/file_system.h"

namespace platform::EventLog {
namespace {

constexpr std::size_t kKeptLines = 4096;  // in memory; the oldest half goes when full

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
  std::ofstream out(file, std::ios::app | std::ios::binary);
  out << line << '\n';
  out.flush();
  if (!out) why = "the file could not be appended to";
  return static_cast<bool>(out);
}

}  // namespace

void Append(std::string_view sdk, std::string_view event, const std::vector<Parameter>& params) {
  const std::string line = Encode(sdk, event, params);
  Sink& s = S();
  std::lock_guard lock(s.mutex);
  if (s.lines.size() >= kKeptLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kKeptLines / 2);
  s.lines.push_back(line);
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
