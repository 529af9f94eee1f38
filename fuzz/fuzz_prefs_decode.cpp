// Feeds arbitrary bytes to the preference file reader. It may refuse a damaged text
// only with the JSON reader's error or its own runtime_error; what it accepts must
// write out and read back to the same values. Anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/data/prefs_text.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  platform::PrefMap values;
  try {
    values = platform::PrefsText::Decode(text);
  } catch (const nlohmann::json::exception&) {
    return 0;
  } catch (const std::runtime_error&) {
    return 0;
  }
  if (platform::PrefsText::Decode(platform::PrefsText::Encode(values)) != values) __builtin_trap();
  return 0;
}
