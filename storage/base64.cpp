#include "storage/base64.h"

#include <openssl/evp.h>

#include <climits>

#include "storage/errors.h"

namespace ZUserData::Base64 {
namespace {

bool IsAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

}  // namespace

std::string Encode(std::string_view bytes) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX / 4 * 3)) throw FormatError("data too large for Base64");
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');  // +1: EVP_EncodeBlock ends with NUL
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()),
                                static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::string Decode(std::string_view text) {
  if (text.size() % 4 != 0) throw FormatError("Base64 length is not a multiple of 4");
  if (text.size() > static_cast<std::size_t>(INT_MAX)) throw FormatError("Base64 text too large");
  std::size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  for (std::size_t i = 0; i + padding < text.size(); ++i) {
    if (!IsAlphabet(text[i])) throw FormatError("invalid Base64 character");
  }
  if (text.empty()) return {};

  // EVP_DecodeBlock also skips surrounding whitespace and counts the padding as zero
  // bytes; the checks above and the length fix below keep it strict.
  std::string out(text.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  if (n < 0 || static_cast<std::size_t>(n) != out.size()) throw FormatError("invalid Base64 text");
  out.resize(out.size() - padding);
  // Non-zero unused bits ("QR==") decode, but are not what any encoder writes.
  if (Encode(out) != text) throw FormatError("non-canonical Base64 text");
  return out;
}

}  // namespace ZUserData::Base64
