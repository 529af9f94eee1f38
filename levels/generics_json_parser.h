// JSON text to a Json::Value tree and back.
#pragma once

#include <string>
#include <string_view>

#include "levels/json_value.h"

namespace GenericsJSONParser {

// Decodes the first complete JSON value in `text`, every number as a 64-bit float;
// anything after it is ignored.
// Text that is not valid JSON gives none: a fault anywhere inside the value (also a
// number beyond the 64-bit float range, or nesting deeper than MaxDepth) makes the
// whole result none. Never raises.
Json::Value JsonDecode(std::string_view text);

// Containers nested deeper than this are treated as a fault.
inline constexpr int MaxDepth = 512;

// Compact JSON text of `value`. Map members come out in name order; numbers in
// their shortest form that reads back to the same 64-bit float (whole ones below 1e15
// as plain digits); text that is not UTF-8 with U+FFFD for each bad byte.
std::string JsonEncode(const Json::Value& value);

}  // namespace GenericsJSONParser
