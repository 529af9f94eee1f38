/*
 * Enciphers text into one Base64 string and back, under a key held for the whole process. Encrypt
 * draws a vector, puts it before the ciphertext and encodes both; Decrypt undoes these steps in
 * reverse order, then checks that the result is text. The key is resolved at first use and cached
 * as text and as bytes, so a later change of the environment variable counts only after ResetKey.
 */
#include "storage/encryption_util.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "platform/core/system.h"
#include "storage/aes_cbc.h"
#include "storage/base64.h"
#include "storage/errors.h"

namespace ZUserData {
namespace {

// Both are empty until first needed. The bytes are derived from the text, so whatever changes the
// text must also reset the bytes.
struct KeyState {
  std::optional<std::string> text;
  std::optional<std::vector<unsigned char>> bytes;
};

KeyState& State() {
  static KeyState state;
  return state;
}

// The message names the setting, never its value.
void CheckKeyLength(const std::string& key) {
  if (key.size() != AesCbc::KeySize) {
    throw std::invalid_argument("the local store key must be 32 bytes long");
  }
}

AesCbc::Key KeyForCipher() {
  const auto& bytes = EncryptionUtil::KEY_BYTES();
  AesCbc::Key key{};
  // KEY_BYTES has already checked the length, so the copy fills the array exactly.
  std::copy(bytes.begin(), bytes.end(), key.begin());
  return key;
}

// A wrong key passes the padding check about one time in 256; checking that the
// result is UTF-8, as the stored text always is, turns nearly all of those into errors.
bool IsUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t extra;
    char32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + extra >= s.size()) return false;  // cut short
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Indexed by extra: the smallest code point that needs that many continuation bytes. C0 80
    // decodes to 0, which is below 0x80, so it is refused as overlong; the other tests refuse
    // surrogates and values beyond the Unicode range.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace

const std::string& EncryptionUtil::KEY() {
  auto& state = State();
  if (!state.text) {
    state.text = platform::GetSetting(KeyEnvironmentVariable).value_or(std::string(DefaultKey));
  }
  return *state.text;
}

const std::vector<unsigned char>& EncryptionUtil::KEY_BYTES() {
  auto& state = State();
  if (!state.bytes) {
    const std::string& key = KEY();
    CheckKeyLength(key);
    state.bytes.emplace(key.begin(), key.end());
  }
  return *state.bytes;
}

void EncryptionUtil::SetKey(std::string key) {
  // Checked before anything changes, so a refused key leaves the current one in use.
  CheckKeyLength(key);
  auto& state = State();
  state.bytes.reset();
  state.text = std::move(key);
}

void EncryptionUtil::ResetKey() {
  auto& state = State();
  state.text.reset();
  state.bytes.reset();
}

std::string EncryptionUtil::Encrypt(std::string_view plainText) {
  if (plainText.empty()) throw ArgumentNullError("plainText");
  const AesCbc::Iv iv = AesCbc::RandomIv();
  std::string buffer(iv.begin(), iv.end());
  buffer += AesCbc::Encrypt(KeyForCipher(), iv, plainText);
  return Base64::Encode(buffer);
}

std::string EncryptionUtil::Decrypt(std::string_view cipherText) {
  if (cipherText.empty()) throw ArgumentNullError("cipherText");
  const std::string bytes = Base64::Decode(cipherText);
  // Padding adds at least one byte, so even a one-character text gives a vector and one block: 32
  // bytes, or 44 Base64 characters.
  if (bytes.size() < 2 * AesCbc::BlockSize || bytes.size() % AesCbc::BlockSize != 0) {
    throw CryptographicError("cipher text is not a vector followed by whole blocks");
  }
  AesCbc::Iv iv{};
  std::copy_n(bytes.begin(), iv.size(), iv.begin());
  std::string plain =
      AesCbc::Decrypt(KeyForCipher(), iv, std::string_view(bytes).substr(AesCbc::BlockSize));
  if (!IsUtf8(plain)) throw CryptographicError("deciphered text is not UTF-8");
  // A leading byte-order mark is the encoding's mark, not part of the text.
  if (plain.starts_with("\xEF\xBB\xBF")) plain.erase(0, 3);
  return plain;
}

}  // namespace ZUserData
