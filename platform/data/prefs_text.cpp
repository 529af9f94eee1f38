/*
 * Turns the preference map into JSON text and back, with a value's type told by the section it
 * stands in. Decode throws only when the text as a whole is unusable; a single bad entry is logged
 * and dropped by its converter. Encode writes all three sections, even empty ones.
 */
#include "platform/data/prefs_text.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/core/quoted.h"
#include "platform/data/json.h"

namespace platform::PrefsText {
namespace {

using nlohmann::json;

std::optional<PrefValue> AsInt(const json& v) {
  // Asked first because the library counts unsigned numbers as integers too. 4294967297 fails the
  // range test instead of wrapping to 1, and 7.0 is a float, so neither branch takes it.
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(u);
  } else if (v.is_number_integer()) {
    const auto i = v.get<std::int64_t>();
    if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::optional<PrefValue> AsFloat(const json& v) {
  if (!v.is_number()) return std::nullopt;
  const double d = v.get<double>();
  // 1e39 fits a double but not a float, whose largest value is about 3.4e38; the range must be
  // checked before the cast. Whole numbers are accepted, so 3 reads as 3.0.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(d);
}

std::optional<PrefValue> AsString(const json& v) {
  if (!v.is_string()) return std::nullopt;
  return v.get<std::string>();
}

}  // namespace

PrefMap Decode(std::string_view text) {
  std::string why;
  const json doc = ReadJson(text, {}, &why);
  if (doc.is_discarded()) throw std::runtime_error(why);
  if (!doc.is_object()) throw std::runtime_error("not an object");
  PrefMap values;
  auto read = [&](const char* section, const char* kind, auto convert) {
    auto it = doc.find(section);
    // An absent section is no fault and is not logged.
    if (it == doc.end()) return;
    if (!it->is_object()) {
      Log::Warning(std::string("preferences: \"") + section + "\" is not an object; its keys read their defaults");
      return;
    }
    for (const auto& [key, value] : it->items()) {
      if (std::optional<PrefValue> v = convert(value)) {
        // Sections share one map, so a key with good values in two of them keeps the one read
        // last: strings over floats over ints.
        values[key] = std::move(*v);
      } else {
        Log::Warning("preferences: " + Quoted(key) + " in \"" + section + "\" is not " + kind +
                     "; it reads its default");
      }
    }
  };
  read("ints", "a 32-bit integer", AsInt);
  read("floats", "a finite 32-bit real", AsFloat);
  read("strings", "a text", AsString);
  return values;
}

std::string Encode(const PrefMap& values) {
  json doc = {{"ints", json::object()}, {"floats", json::object()}, {"strings", json::object()}};
  for (const auto& [key, value] : values) {
    if (auto* i = std::get_if<int>(&value)) doc["ints"][key] = *i;
    // A NaN or infinity is dumped by the library as null, which Decode then drops, so that key
    // reads its default.
    if (auto* f = std::get_if<float>(&value)) doc["floats"][key] = *f;
    if (auto* s = std::get_if<std::string>(&value)) doc["strings"][key] = *s;
  }
  // Replace, not throw, on invalid UTF-8: a store that cannot be saved loses progress.
  return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace platform::PrefsText
