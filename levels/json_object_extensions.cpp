/*
 * Reads members of decoded JSON as strings, int32 or float values. A parseJson call looks the
 * member up and hands it to a FromValue function, which casts plain whole numbers directly and
 * sends the rest through TextForm into ParseInt32 or ParseFloat. Both of those rest on
 * ParseForgiving, which splits the text into sign, digits and a power of ten. The strict path has
 * its own scanner and raises where the forgiving one gives none. Nothing here keeps state between
 * calls apart from one shared null value.
 */
#include "levels/json_object_extensions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace JsonObjectExtensions {
namespace {

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// A static null lets parseJsonKey return a reference that stays valid when there is no member to
// refer to.
const Json::Value& None() {
  static const Json::Value none;
  return none;
}

// The range from '\t' to '\r' takes in tab, line feed, vertical tab, form feed and carriage
// return, whatever the C locale.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A whole number below 1e15 has a text form of plain digits, which parses back to
// exactly itself; such numbers skip the text round trip.
bool IsPlainWhole(double d) { return d == std::floor(d) && std::fabs(d) < 1e15; }

// A parsed number: (negative ? -1 : 1) * digits * 10^exponent, where digits has no
// leading zeros (empty for zero).
struct Decimal {
  bool negative = false;
  std::string digits;
  // "12.50" is first read as digits "1250" with exponent -2, then trimmed to "125" with exponent
  // -1.
  std::int64_t exponent = 0;
};

// Scans once from left to right and succeeds only if the whole text is used up. No number is
// computed here, so no precision is lost and long input cannot overflow; the callers apply their
// own ranges.
std::optional<Decimal> ParseForgiving(std::string_view s) {
  Decimal d;
  std::size_t i = 0;
  const std::size_t n = s.size();
  // Reading past the end gives '\0', which matches none of the characters looked for, so lookahead
  // needs no bounds checks. A real '\0' inside the text stops the scan before n and fails there.
  auto at = [&](std::size_t k) { return k < n ? s[k] : '\0'; };

  while (IsWhite(at(i))) ++i;
  bool signSeen = false;
  if (at(i) == '+' || at(i) == '-') {
    d.negative = at(i) == '-';
    signSeen = true;
    ++i;
  }

  bool anyDigit = false, pointSeen = false;
  for (;; ++i) {
    const char c = at(i);
    if (IsDigit(c)) {
      anyDigit = true;
      if (pointSeen) --d.exponent;
      // Leading zeros are not stored, but those after the point have already lowered the exponent:
      // "0.05" gives "5" with exponent -2.
      if (!(c == '0' && d.digits.empty())) d.digits.push_back(c);
    } else if (c == '.' && !pointSeen) {
      // A second point, or a comma after the point, ends the number, so "1.2.3" is left partly
      // unread and fails.
      pointSeen = true;
    } else if (c == ',' && anyDigit && !pointSeen) {
      // thousands separator: carries no value
    } else {
      break;
    }
  }
  if (!anyDigit) return std::nullopt;

  if (at(i) == 'e' || at(i) == 'E') {
    // k looks ahead while i stays on the 'e'; i moves on only once an exponent digit is found.
    std::size_t k = i + 1;
    bool negExp = false;
    if (at(k) == '+' || at(k) == '-') {
      negExp = at(k) == '-';
      ++k;
    }
    if (IsDigit(at(k))) {
      std::int64_t e = 0;
      for (; IsDigit(at(k)); ++k) {
        if (e < 1000000) e = e * 10 + (at(k) - '0');  // saturates far beyond any float
      }
      d.exponent += negExp ? -e : e;
      i = k;
    }
    // Without digits the 'e' stays unread and fails below.
  }

  // White space and one sign may follow, in either order, but the sign counts only if none came
  // first: "5 -" is -5, while "-5-" fails.
  for (;; ++i) {
    const char c = at(i);
    if (i < n && IsWhite(c)) continue;
    if ((c == '+' || c == '-') && !signSeen && i < n) {
      d.negative = c == '-';
      signSeen = true;
      continue;
    }
    break;
  }
  if (i != n) return std::nullopt;

  // Moving trailing zeros into the exponent means that, for a non-zero number, a negative exponent
  // marks a true fraction: "1.00" becomes "1" with exponent 0.
  while (!d.digits.empty() && d.digits.back() == '0') {
    d.digits.pop_back();
    ++d.exponent;
  }
  return d;
}

std::string NumberTextForm(double d) {
  if (d == 0) return "0";
  char buf[40];
  // Fifteen digits hide binary rounding noise: 2.9999999999999996 becomes "3", which then also
  // reads as an integer.
  std::snprintf(buf, sizeof buf, "%.15g", d);
  for (char* p = buf; *p; ++p) {
    if (*p == 'e') {
      *p = 'E';
    } else if (!(IsDigit(*p) || *p == '+' || *p == '-' || *p == 'E')) {
      *p = '.';  // whatever decimal mark the C locale chose
    }
  }
  return buf;
}

std::optional<std::int32_t> CheckedInt32(std::int64_t v) {
  if (v < kInt32Min || v > kInt32Max) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

}  // namespace

std::string TextForm(const Json::Value& value) {
  if (const std::string* text = Json::AsString(value)) return *text;
  if (const std::optional<double> d = Json::AsNumber(value)) return NumberTextForm(*d);
  if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
  return {};
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
  const std::optional<Decimal> d = ParseForgiving(text);
  if (!d) return std::nullopt;
  // Zero must be handled before the exponent test, because "0.00" leaves no digits but an exponent
  // of -2.
  if (d->digits.empty()) return 0;
  if (d->exponent < 0) return std::nullopt;  // a non-zero fraction
  // Digits plus exponent is the length of the written number, and int32 needs at most 10. This
  // keeps v far inside int64 and the loops short; "3e9" has length 10, passes here and is refused
  // by CheckedInt32.
  if (static_cast<std::int64_t>(d->digits.size()) + d->exponent > 10) return std::nullopt;
  std::int64_t v = 0;
  for (char c : d->digits) v = v * 10 + (c - '0');
  for (std::int64_t k = 0; k < d->exponent; ++k) v *= 10;
  return CheckedInt32(d->negative ? -v : v);
}

std::optional<float> ParseFloat(std::string_view text) {
  const std::optional<Decimal> d = ParseForgiving(text);
  if (!d) return std::nullopt;
  if (d->digits.empty()) return d->negative ? -0.0f : 0.0f;
  // Digits and exponent only, so the C library's locale has nothing to misread.
  std::string normal;
  normal.reserve(d->digits.size() + 24);
  if (d->negative) normal.push_back('-');
  // "12.5" is rebuilt as "125e-1".
  normal += d->digits;
  normal.push_back('e');
  normal += std::to_string(d->exponent);
  const float f = std::strtof(normal.c_str(), nullptr);
  // A number too large for a float, such as "1e39", comes back from strtof as infinity.
  if (std::isinf(f)) return std::nullopt;
  return f;
}

std::int32_t ParseInt32Strict(std::string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n && IsWhite(s[i])) ++i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  const std::size_t firstDigit = i;
  std::int64_t v = 0;
  bool tooBig = false;
  for (; i < n && IsDigit(s[i]); ++i) {
    v = v * 10 + (s[i] - '0');
    // v is held at 2147483648 so that further digits cannot overflow int64. That value itself is
    // not yet too big, since it is the magnitude of the lowest int32.
    if (v > kInt32Max + 1) {
      tooBig = true;
      v = kInt32Max + 1;
    }
  }
  const bool anyDigit = i > firstDigit;
  while (i < n && IsWhite(s[i])) ++i;
  // The form is checked before the range, so "99999999999x" raises FormatError, not OverflowError.
  if (!anyDigit || i != n) {
    throw Utils::FormatError("not an integer: \"" + std::string(s.substr(0, 40)) + "\"");
  }
  const std::optional<std::int32_t> r = CheckedInt32(negative ? -v : v);
  // tooBig is needed besides the range check: "-3000000000" is held at 2147483648, and its
  // negative would pass as a valid int32.
  if (tooBig || !r) throw Utils::OverflowError("outside the int32 range: " + std::string(s.substr(0, 40)));
  return *r;
}

std::optional<std::int32_t> Int32FromValue(const Json::Value& value) {
  if (const std::optional<double> d = Json::AsNumber(value); d && IsPlainWhole(*d)) {
    return CheckedInt32(static_cast<std::int64_t>(*d));
  }
  return ParseInt32(TextForm(value));
}

std::optional<float> FloatFromValue(const Json::Value& value) {
  if (const std::optional<double> d = Json::AsNumber(value); d && IsPlainWhole(*d)) return static_cast<float>(*d);
  return ParseFloat(TextForm(value));
}

std::int32_t Int32FromValueStrict(const Json::Value& value) {
  // Whole numbers of 1e15 or more do not take this branch; their text form has an exponent, so
  // they end in FormatError.
  if (const std::optional<double> d = Json::AsNumber(value); d && IsPlainWhole(*d)) {
    if (const auto r = CheckedInt32(static_cast<std::int64_t>(*d))) return *r;
    throw Utils::OverflowError("outside the int32 range: " + TextForm(value));
  }
  return ParseInt32Strict(TextForm(value));
}

// The result points into jsonObj when the member exists, so it must not outlive that tree.
const Json::Value& parseJsonKey(const Json::Value& jsonObj, std::string_view key) {
  const Json::Value* v = Json::Find(jsonObj, key);
  return v ? *v : None();
}

std::string parseJsonString(const Json::Value& jsonObj, std::string_view fieldName) {
  return TextForm(parseJsonKey(jsonObj, fieldName));
}

std::int32_t parseJsonInt(const Json::Value& jsonObj, std::string_view fieldName) {
  if (jsonObj.is_null()) throw Utils::NullReferenceError("no object to read \"" + std::string(fieldName) + "\" from");
  // Find gives null both for a value that is no map and for a missing member, so the kind is
  // tested first to raise different errors.
  if (!jsonObj.is_object()) throw Utils::InvalidCastError("not an object: cannot read \"" + std::string(fieldName) + "\"");
  const Json::Value* v = Json::Find(jsonObj, fieldName);
  if (!v) throw Utils::KeyNotFoundError("member not found: \"" + std::string(fieldName) + "\"");
  if (v->is_null()) throw Utils::NullReferenceError("member is null: \"" + std::string(fieldName) + "\"");
  return Int32FromValue(*v).value_or(0);
}

float parseJsonFloat(const Json::Value& jsonObj, std::string_view fieldName) {
  const Json::Value* v = Json::Find(jsonObj, fieldName);
  if (!v || v->is_null()) {
    throw Utils::NullReferenceError("no value for \"" + std::string(fieldName) + "\"");
  }
  return FloatFromValue(*v).value_or(0.0f);
}

std::int32_t tryParseJsonInt(const Json::Value& jsonObj, std::string_view fieldName,
                             std::int32_t defaultVal) {
  const Json::Value* v = Json::Find(jsonObj, fieldName);
  if (!v) return defaultVal;
  return Int32FromValue(*v).value_or(0);
}

}  // namespace JsonObjectExtensions
