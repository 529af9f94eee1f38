#include "platform/core/log.h"

#include <mutex>
#include <optional>
#include <string>

#include "platform/core/system.h"

namespace platform {
namespace {

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

LogLevel LevelSetting(const System& system) {
  const auto value = system.GetEnv("TESSARY_LOG");
  if (value == "debug") return LogLevel::Debug;
  if (value == "warning") return LogLevel::Warning;
  if (value == "error") return LogLevel::Error;
  return LogLevel::Info;
}

Log::Sink& CurrentSink() {
  static auto* sink = new Log::Sink();  // worker threads may still log while the program exits
  return *sink;
}

// Lines come from the frame thread and from workers (the ads network, HTTP): the sink
// is called under this lock.
std::mutex& SinkMutex() {
  static auto* mutex = new std::mutex();  // outlives the log lines of exit
  return *mutex;
}

// The threshold: set by SetMinLevel, or else the host's TESSARY_LOG, read again when
// another host is installed.
struct Threshold {
  std::mutex mutex;
  std::optional<LogLevel> chosen;
  const System* readFrom = nullptr;
  LogLevel fromSetting = LogLevel::Info;

  LogLevel Get() {
    std::lock_guard lock(mutex);
    if (chosen) return *chosen;
    const System& system = CurrentSystem();
    if (readFrom != &system) {
      readFrom = &system;
      fromSetting = LevelSetting(system);
    }
    return fromSetting;
  }
  void Set(LogLevel level) {
    std::lock_guard lock(mutex);
    chosen = level;
  }
};

Threshold& CurrentMin() {
  static auto* threshold = new Threshold();  // outlives the log lines of exit
  return *threshold;
}

}  // namespace

namespace Log {

Sink SetSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

void SetMinLevel(LogLevel level) { CurrentMin().Set(level); }
LogLevel MinLevel() { return CurrentMin().Get(); }

void Write(LogLevel level, std::string_view text) {
  {
    std::lock_guard lock(SinkMutex());
    if (CurrentSink()) {
      // A capturing sink sees every line, whatever the console threshold.
      CurrentSink()(level, text);
      return;
    }
  }
  if (level < MinLevel()) return;
  std::string line = "[";
  line += LevelName(level);
  line += "] ";
  line += text;
  CurrentSystem().WriteLogLine(level, line);
}

}  // namespace Log

LogCapture::LogCapture() {
  _previous = Log::SetSink([this](LogLevel level, std::string_view text) {
    _lines.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(_previous)); }

bool LogCapture::Contains(std::string_view text) const {
  std::lock_guard lock(SinkMutex());
  for (const Line& line : _lines) {
    if (line.text.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace platform
