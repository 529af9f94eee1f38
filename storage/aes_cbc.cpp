/*
 * Turns bytes into AES-256-CBC ciphertext and back with OpenSSL. Encrypt and Decrypt differ only
 * in the direction flag they pass to Run, which checks the input, sets up a context, feeds it
 * everything in one update and lets the final call deal with the last block. No state outlives a
 * call, and an OpenSSL failure is raised as CryptographicError.
 */
#include "storage/aes_cbc.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>

#include "storage/errors.h"

namespace ZUserData::AesCbc {
namespace {

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

std::string Run(bool encrypt, const Key& key, const Iv& iv, std::string_view input, bool padding) {
  // OpenSSL takes lengths as int. The margin of two blocks keeps the cast below, and the sum of
  // written and last, within range even after padding is added.
  if (input.size() > static_cast<std::size_t>(INT_MAX) - 2 * BlockSize) {
    throw CryptographicError("input too large");
  }
  if (!padding && input.size() % BlockSize != 0) {
    throw CryptographicError("input is not a whole number of blocks");
  }
  std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx) throw CryptographicError("could not create a cipher context");
  const int ok = encrypt ? EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data())
                         : EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data());
  if (ok != 1 || EVP_CIPHER_CTX_set_padding(ctx.get(), padding ? 1 : 0) != 1) {
    throw CryptographicError("could not set up AES-256-CBC");
  }

  // Room for the extra block that padding can add: 20 bytes encrypt to 32, and 16 bytes also to
  // 32, because full input is followed by a whole block of padding.
  std::string out(input.size() + BlockSize, '\0');
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  const auto* src = reinterpret_cast<const unsigned char*>(input.data());
  int written = 0;
  int last = 0;
  const int inLen = static_cast<int>(input.size());
  if (encrypt) {
    if (EVP_EncryptUpdate(ctx.get(), dst, &written, src, inLen) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), dst + written, &last) != 1) {
      throw CryptographicError("AES encryption failed");
    }
  } else {
    if (EVP_DecryptUpdate(ctx.get(), dst, &written, src, inLen) != 1) {
      throw CryptographicError("AES decryption failed");
    }
    // With padding on, a wrong key or a damaged last block shows up here.
    if (EVP_DecryptFinal_ex(ctx.get(), dst + written, &last) != 1) {
      throw CryptographicError("padding is invalid");
    }
  }
  // The buffer is larger than the result: 32 bytes of ciphertext with 12 of padding leave 20.
  out.resize(static_cast<std::size_t>(written + last));
  return out;
}

}  // namespace

std::string Encrypt(const Key& key, const Iv& iv, std::string_view plain, bool pkcs7Padding) {
  return Run(true, key, iv, plain, pkcs7Padding);
}

std::string Decrypt(const Key& key, const Iv& iv, std::string_view cipher, bool pkcs7Padding) {
  return Run(false, key, iv, cipher, pkcs7Padding);
}

Iv RandomIv() {
  Iv iv{};
  if (RAND_bytes(iv.data(), static_cast<int>(iv.size())) != 1) {
    throw CryptographicError("no random bytes for the initialisation vector");
  }
  return iv;
}

}  // namespace ZUserData::AesCbc
