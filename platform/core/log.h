// The engine's log: one line per call, with a level. The host shows the lines
// (System::WriteLogLine: standard error on desktop); tests can capture them by
// installing a sink. Any thread may write; a sink sees one line at a time.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

namespace Log {

using Sink = std::function<void(LogLevel, std::string_view)>;

// Replaces where lines go; an empty sink restores the default (the host).
// Returns the previous sink so a test can put it back.
Sink SetSink(Sink sink);
// Lines below this level are not shown (default: the host's TESSARY_LOG setting,
// "debug", "info", "warning" or "error"; Info when unset).
void SetMinLevel(LogLevel level);
LogLevel MinLevel();

void Write(LogLevel level, std::string_view text);
inline void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
inline void Info(std::string_view text) { Write(LogLevel::Info, text); }
inline void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
inline void Error(std::string_view text) { Write(LogLevel::Error, text); }

}  // namespace Log

// Captures log lines for the lifetime of the object (tests).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    LogLevel level;
    std::string text;
  };
  // Lines() is for reading once the threads that log have settled; Contains() is safe
  // while they still write.
  const std::vector<Line>& Lines() const { return _lines; }
  bool Contains(std::string_view text) const;
  void Clear() { _lines.clear(); }

 private:
  std::vector<Line> _lines;
  Log::Sink _previous;
};

}  // namespace platform
