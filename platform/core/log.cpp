#include "platform/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

LogLevel InitialLevel() {
  const char* env = std::getenv("TESSARY_LOG");
  if (env && std::strcmp(env, "debug") == 0) return LogLevel::Debug;
  if (env && std::strcmp(env, "warning") == 0) return LogLevel::Warning;
  if (env && std::strcmp(env, "error") == 0) return LogLevel::Error;
  return LogLevel::Info;
}

Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}

LogLevel& CurrentMin() {
  static LogLevel level = InitialLevel();
  return level;
}

}  // namespace

namespace Log {

Sink SetSink(Sink sink) {
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

void SetMinLevel(LogLevel level) { CurrentMin() = level; }
LogLevel MinLevel() { return CurrentMin(); }

void Write(LogLevel level, std::string_view text) {
  if (CurrentSink()) {
    // A capturing sink sees every line, whatever the console threshold.
    CurrentSink()(level, text);
    return;
  }
  if (level < CurrentMin()) return;
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

}  // namespace Log

LogCapture::LogCapture() {
  _previous = Log::SetSink([this](LogLevel level, std::string_view text) {
    _lines.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(_previous)); }

bool LogCapture::Contains(std::string_view text) const {
  for (const Line& line : _lines) {
    if (line.text.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace platform
