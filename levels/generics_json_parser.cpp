#include "levels/generics_json_parser.h"

#include <cmath>
#include <cstdint>

#include "platform/data/json.h"

namespace GenericsJSONParser {
namespace {

// A whole number below 1e15 is written as plain digits, as an integer would be.
Json::Value Written(const Json::Value& v) {
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (d == std::floor(d) && std::fabs(d) < 1e15) return static_cast<std::int64_t>(d);
    return v;
  }
  if (v.is_array()) {
    Json::Value out = Json::Value::array();
    for (const Json::Value& e : v) out.push_back(Written(e));
    return out;
  }
  if (v.is_object()) {
    Json::Value out = Json::Value::object();
    for (const auto& [name, e] : v.items()) out[name] = Written(e);
    return out;
  }
  return v;
}

}  // namespace

Json::Value JsonDecode(std::string_view text) {
  Json::Value value = platform::ReadJson(text, {.wholeText = false, .realNumbers = true, .maxDepth = MaxDepth});
  return value.is_discarded() ? Json::Value() : value;
}

std::string JsonEncode(const Json::Value& value) {
  // Text that is not UTF-8 comes out with U+FFFD in place of the bad bytes.
  return Written(value).dump(-1, ' ', false, Json::Value::error_handler_t::replace);
}

}  // namespace GenericsJSONParser
