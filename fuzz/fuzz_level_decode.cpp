// Feeds arbitrary bytes to the JSON decoder and the level reader. The decoder must
// never raise; the reader may raise only the game's own errors. Anything else
// (another exception, a sanitizer report, a hang) is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "levels/generics_json_parser.h"
#include "levels/map_data.h"
#include "util/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Json::Value value = GenericsJSONParser::JsonDecode(text);
  // Encoding what was decoded must read back to the same tree.
  if (!value.is_null() && GenericsJSONParser::JsonDecode(GenericsJSONParser::JsonEncode(value)) != value) {
    __builtin_trap();
  }
  try {
    const Data::MapData map(value);
    (void)map;
  } catch (const Utils::GameError&) {
  }
  return 0;
}
