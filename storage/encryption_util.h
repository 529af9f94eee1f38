// Text cipher for the local store: AES-256-CBC with PKCS#7 padding and a fresh
// random vector per call; the result is Base64 of vector + ciphertext.
//
// It conceals, it does not authenticate: nothing in the format detects a change. A
// flipped bit of the vector flips the same bit of the first plain block, so an
// edited file can decipher cleanly to different values with no error, and a key
// built into the program hides nothing from whoever has the program. Treat a
// deciphered store as untrusted input. The format is fixed by the files already
// written, so it stays as it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ZUserData {

class EncryptionUtil {
 public:
  static constexpr std::string_view DefaultKey = "kettle_window_orange_42_blue_mat";
  // Environment variable that overrides the default key when no key was set.
  static constexpr const char* KeyEnvironmentVariable = "TESSARY_STORE_KEY";

  // The key text: the one given to SetKey, else $TESSARY_STORE_KEY, else DefaultKey.
  // Never log it.
  static const std::string& KEY();
  // UTF-8 bytes of KEY (32, so AES-256), worked out once at first use. Raises
  // std::invalid_argument when the configured key is not 32 bytes long.
  static const std::vector<unsigned char>& KEY_BYTES();

  // For the game's configuration; a key of any length but 32 bytes raises
  // std::invalid_argument. Files written under one key only read under the same key.
  static void SetKey(std::string key);
  // Back to the environment or the default (tests).
  static void ResetKey();

  // Empty text raises ArgumentNullError("plainText").
  static std::string Encrypt(std::string_view plainText);
  // Empty text raises ArgumentNullError("cipherText"); bad Base64 raises FormatError;
  // a wrong key, broken padding or a result that is not UTF-8 raise CryptographicError.
  static std::string Decrypt(std::string_view cipherText);
};

}  // namespace ZUserData
