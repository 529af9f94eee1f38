// AES-256 in CBC mode through OpenSSL's EVP interface: the one place the store
// calls the cipher, so the known-answer tests check the same calls the files use.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ZUserData::AesCbc {

inline constexpr std::size_t KeySize = 32;
inline constexpr std::size_t BlockSize = 16;
using Key = std::array<std::uint8_t, KeySize>;
using Iv = std::array<std::uint8_t, BlockSize>;

// With `pkcs7Padding` the output is padded (encrypt) or the padding checked and
// removed (decrypt); without it the input must be whole blocks. Failures raise
// CryptographicError.
std::string Encrypt(const Key& key, const Iv& iv, std::string_view plain, bool pkcs7Padding = true);
std::string Decrypt(const Key& key, const Iv& iv, std::string_view cipher, bool pkcs7Padding = true);

// A fresh vector from OpenSSL's random generator.
Iv RandomIv();

}  // namespace ZUserData::AesCbc
