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

// Bytes that a terminal or a log reader would take as control: C0 controls and DEL,
// C1 controls (U+0080 to U+009F) and bytes that are no UTF-8, so text from outside (a
// server's values, file names, stored texts) can neither start escape sequences nor
// forge a line of its own. Printable text, tabs and valid UTF-8 pass unchanged.
std::string EscapeLine(std::string_view text) {
  auto clean = [&] {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      if (c < 0x20 || c >= 0x7f) return false;
    }
    return true;
  };
  if (clean()) return std::string(text);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + 16);
  auto escape = [&](unsigned char c) {
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\t' || (c >= 0x20 && c < 0x7f)) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (c < 0x80) {
      escape(c);
      ++i;
      continue;
    }
    // One UTF-8 sequence: its length by the lead byte, continuation bytes checked, no
    // overlong forms, no surrogates, nothing above U+10FFFF.
    const std::size_t n = c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3 : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
    bool ok = n > 0 && i + n <= text.size();
    for (std::size_t k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
    if (ok) {
      const auto c1 = static_cast<unsigned char>(text[i + 1]);
      if ((c == 0xe0 && c1 < 0xa0) || (c == 0xed && c1 > 0x9f) || (c == 0xf0 && c1 < 0x90) || (c == 0xf4 && c1 > 0x8f)) {
        ok = false;
      }
      if (c == 0xc2 && c1 < 0xa0) ok = false;  // a C1 control
    }
    if (!ok) {
      escape(c);
      ++i;
      continue;
    }
    out.append(text.substr(i, n));
    i += n;
  }
  return out;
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

void Write(LogLevel level, std::string_view raw) {
  const std::string text = EscapeLine(raw);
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
