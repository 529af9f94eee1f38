// Reading members of a decoded JSON value the way the level files and the ad
// configuration expect: through each value's text form, with forgiving number
// parsing and fixed fallbacks. The table of fallbacks and errors is per operation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "levels/json_value.h"
#include "util/errors.h"

namespace JsonObjectExtensions {

// The text form of a value: text unchanged; a number in decimal with at most 15
// significant digits ("64", "0.5", "1E+20"); "True" or "False"; empty text for none
// and for lists and maps.
std::string TextForm(const Json::Value& value);

// Culture-independent number parsing of the forgiving kind: surrounding white space,
// a leading or a trailing sign, a decimal point ('.'), thousands separators (',')
// among the integer digits and an exponent. None when the text does not parse.
// The integer form also fails on a non-zero fraction or outside the int32 range;
// the real form fails outside the float range.
std::optional<std::int32_t> ParseInt32(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

// The strict integer form: surrounding white space, a leading sign and digits only.
// Raises Utils::FormatError for any other text and Utils::OverflowError outside the
// int32 range.
std::int32_t ParseInt32Strict(std::string_view text);

// The member's value; none when the member is missing or jsonObj is not a map.
const Json::Value& parseJsonKey(const Json::Value& jsonObj, std::string_view key);

// The member's text form; empty when missing, none, or jsonObj is not a map.
std::string parseJsonString(const Json::Value& jsonObj, std::string_view fieldName);

// The member's text form as an int32, 0 when it does not parse. Raises
// NullReferenceError when jsonObj or the member is none, InvalidCastError when
// jsonObj is not a map, KeyNotFoundError when the member is missing.
std::int32_t parseJsonInt(const Json::Value& jsonObj, std::string_view fieldName);

// The member's text form as a float, 0 when it does not parse. Raises
// NullReferenceError when jsonObj is not a map or the member is missing or none.
float parseJsonFloat(const Json::Value& jsonObj, std::string_view fieldName);

// The member's text form as an int32; defaultVal when the member is missing (or
// jsonObj is not a map), 0 when it does not parse (a none member included).
std::int32_t tryParseJsonInt(const Json::Value& jsonObj, std::string_view fieldName,
                             std::int32_t defaultVal);

// convertFunc applied to each element of the member's list, in order; none when
// the member is missing or not a list. Errors of convertFunc pass through.
template <typename F>
auto parseJsonObjList(const Json::Value& jsonObj, std::string_view fieldName, F&& convertFunc)
    -> std::optional<std::vector<std::invoke_result_t<F&, const Json::Value&>>> {
  const Json::List* list = Json::AsList(parseJsonKey(jsonObj, fieldName));
  if (!list) return std::nullopt;
  std::vector<std::invoke_result_t<F&, const Json::Value&>> out;
  out.reserve(list->size());
  for (const Json::Value& element : *list) out.push_back(convertFunc(element));
  return out;
}

// The value's text form as an int32 (ParseInt32 of TextForm, without making the text
// for plain whole numbers).
std::optional<std::int32_t> Int32FromValue(const Json::Value& value);
// The value's text form as a float.
std::optional<float> FloatFromValue(const Json::Value& value);
// The value's text form through ParseInt32Strict.
std::int32_t Int32FromValueStrict(const Json::Value& value);

}  // namespace JsonObjectExtensions
