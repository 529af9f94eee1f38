// Floats to and from text alike on every standard library we build with: libc++ 14 (the
// web build) has no floating-point std::to_chars or std::from_chars.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Utils {

// The shortest text that reads back as `value`, as std::to_chars writes it: plain or
// exponent form, whichever is shorter, plain on a tie ("0.1", "100", "1e+10", "-inf").
std::string FloatToText(float value);

// The whole of `text` as a float, in std::from_chars' form: an optional '-', decimal
// digits with an optional point and exponent, or "inf"/"nan". None for anything else,
// a leading space or '+', hexadecimal, or a value out of the float range.
std::optional<float> TextToFloat(std::string_view text);

}  // namespace Utils
