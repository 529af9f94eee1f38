// Fuzz targets judge inputs by their own checks; the game's log lines would only bury
// the fuzzer's report and slow every run down.
#pragma once

#include <string_view>

#include "platform/core/log.h"

namespace fuzzing {

inline void SilenceLog() {
  platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
}

}  // namespace fuzzing
