/*
 * Builds a size-limited piece of text for a message; QuotedIfOdd looks first and hands over to
 * Quoted, with the same limit, when plain text will not do.
 */
#include "platform/core/quoted.h"

#include <cstdio>

namespace platform {

std::string Quoted(std::string_view text, std::size_t maxBytes) {
  std::string out = "\"";
  // The limit counts input bytes: a control byte still grows to four characters, and the closing
  // note comes on top.
  std::size_t shown = text.size() > maxBytes ? maxBytes : text.size();
  // Never cut a UTF-8 character in two.
  while (shown > 0 && shown < text.size() && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80) --shown;
  for (std::size_t i = 0; i < shown; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);  // bytes of UTF-8 text pass unchanged
    }
  }
  out += '"';
  if (shown < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

std::string QuotedIfOdd(std::string_view text, std::size_t maxBytes) {
  if (text.size() > maxBytes) return Quoted(text, maxBytes);
  for (const char c : text) {
    // Bytes from 0x80 up are negative where char is signed and above 0x7e where not, so non-ASCII
    // text is quoted either way.
    if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') return Quoted(text, maxBytes);
  }
  return std::string(text);
}

}  // namespace platform
