#include "util/float_text.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Utils {

std::string FloatToText(float value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0" : "0";

  // The fewest significant digits that read back exactly; nine always do for a float.
  char buf[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
    if (std::strtof(buf, nullptr) == value) break;
  }
  const std::string_view text(buf);
  const bool negative = text.front() == '-';
  const std::size_t e = text.find('e');
  const std::string scientific(text.substr(negative));
  std::string digits;
  for (const char c : text.substr(negative, e - negative)) {
    if (c != '.') digits += c;
  }
  const int exponent = std::atoi(buf + e + 1);
  const int count = static_cast<int>(digits.size());

  std::string plain;
  if (exponent >= count - 1) {
    // A whole number: of the texts this long that read back, the exact one is nearest.
    char whole[48];  // FLT_MAX has 39 digits
    std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
    plain = whole;
  } else if (exponent >= 0) {
    plain = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
  } else {
    plain = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  const std::string& shortest = plain.size() <= scientific.size() ? plain : scientific;
  return negative ? "-" + shortest : shortest;
}

std::optional<float> TextToFloat(std::string_view text) {
  // strtof also takes leading spaces, '+' and hexadecimal, which from_chars does not.
  const std::string_view body = text.substr(!text.empty() && text.front() == '-');
  if (body.empty() || body.front() == '+' || body.front() == '-' || std::isspace(static_cast<unsigned char>(body.front())) ||
      (body.size() > 1 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X'))) {
    return std::nullopt;
  }
  const std::string copy(text);  // strtof needs the terminating zero
  char* end = nullptr;
  errno = 0;
  const float value = std::strtof(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  // A tiny value that still reads as a subnormal float is in range; one that rounds to
  // zero or infinity is not.
  if (errno == ERANGE && (value == 0 || std::isinf(value))) return std::nullopt;
  return value;
}

}  // namespace Utils
