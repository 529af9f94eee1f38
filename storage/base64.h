// Base64 with the standard alphabet and '=' padding, no line breaks.
#pragma once

#include <string>
#include <string_view>

namespace ZUserData::Base64 {

std::string Encode(std::string_view bytes);

// Accepts only canonical Base64: length a multiple of four, alphabet characters, at
// most two '=' at the end, unused bits zero. Anything else raises FormatError.
std::string Decode(std::string_view text);

}  // namespace ZUserData::Base64
