// Rounding as the remote values and the ad configuration expect it.
#pragma once

#include <cmath>
#include <cstdint>

#include "util/errors.h"

namespace Utils {

// The nearest integer, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// Raises OverflowError for a value outside the int32 range or not a number.
inline std::int32_t RoundToInt32(double value) {
  double whole = std::floor(value);
  const double fraction = value - whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) throw OverflowError("value was too large or too small for an int32");
  return static_cast<std::int32_t>(whole);
}

}  // namespace Utils
