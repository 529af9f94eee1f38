/*
 * Checks text encryption end to end, then the cipher and Base64 layers beneath it. Encrypted text
 * is Base64 over a 16-byte vector followed by AES-CBC blocks, and several tests take that layout
 * apart or build it by hand to reach one particular failure. The key is state shared by the whole
 * process, so the fixture installs an in-memory host for environment variables and resets the key
 * around its tests.
 */
#include "storage/encryption_util.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless/memory_system.h"
#include "storage/aes_cbc.h"
#include "storage/base64.h"
#include "storage/errors.h"

namespace ZUserData {
namespace {

// Reads two digits at a time, so "6bc1" gives the bytes 0x6b and 0xc1. An odd last digit is
// dropped, and std::stoi throws on a pair such as "zz".
std::string FromHex(std::string_view hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

// The copy has no bounds check: the hex must not hold more bytes than A. A shorter text leaves the
// remaining elements zero.
template <typename A>
A ArrayFromHex(std::string_view hex) {
  const std::string bytes = FromHex(hex);
  A a{};
  std::copy(bytes.begin(), bytes.end(), a.begin());
  return a;
}

class EncryptionUtilTest : public ::testing::Test {
 protected:
  // Runs after the host is installed, so a key looked up later comes from the in-memory
  // environment and not from the machine's.
  void SetUp() override { EncryptionUtil::ResetKey(); }
  void TearDown() override { EncryptionUtil::ResetKey(); }
  // Has to be declared before installed, which is initialised from it; members are built in
  // declaration order.
  std::shared_ptr<platform::MemorySystem> host = std::make_shared<platform::MemorySystem>();
  platform::ScopedSystem installed{host};
};

TEST_F(EncryptionUtilTest, RoundTripKeepsTheText) {
  // The lengths matter as well as the characters: "a" needs 15 bytes of padding, while the 16-byte
  // text fills its block and so gets a whole block of padding on top.
  for (const std::string& text : std::vector<std::string>{"a", "{\"level\":12,\"name\":\"level_easy_1\"}",
                                 "Grüße, ½ € — 漢字 🧊", std::string(1000, 'x'), std::string(16, 'y')}) {
    EXPECT_EQ(EncryptionUtil::Decrypt(EncryptionUtil::Encrypt(text)), text);
  }
}

TEST_F(EncryptionUtilTest, OneCharacterIsVectorPlusOneBlock) {
  EXPECT_EQ(Base64::Decode(EncryptionUtil::Encrypt("a")).size(), 32u);
}

TEST_F(EncryptionUtilTest, EachEncryptionUsesAFreshVector) {
  const std::string a = EncryptionUtil::Encrypt("same text");
  const std::string b = EncryptionUtil::Encrypt("same text");
  EXPECT_NE(a, b);
  // The first 16 decoded bytes are the vector, so this shows that the vector itself differs and
  // not just the blocks after it.
  EXPECT_NE(Base64::Decode(a).substr(0, 16), Base64::Decode(b).substr(0, 16));
}

TEST_F(EncryptionUtilTest, EmptyTextRaisesNamingTheArgument) {
  try {
    EncryptionUtil::Encrypt("");
    FAIL();
  } catch (const ArgumentNullError& e) {
    EXPECT_EQ(e.ParamName(), "plainText");
  }
  try {
    EncryptionUtil::Decrypt("");
    FAIL();
  } catch (const ArgumentNullError& e) {
    EXPECT_EQ(e.ParamName(), "cipherText");
  }
}

TEST_F(EncryptionUtilTest, WrongKeyRaises) {
  const std::string cipher = EncryptionUtil::Encrypt("{\"coins\":10}");
  EncryptionUtil::SetKey("another_key_of_thirty_two_bytes!");
  EXPECT_THROW(EncryptionUtil::Decrypt(cipher), CryptographicError);
}

TEST_F(EncryptionUtilTest, BadBase64Raises) {
  const std::string valid = EncryptionUtil::Encrypt("x");
  // The cases break different rules. Dropping or adding a character leaves a length that is not a
  // multiple of four; others have too much padding, padding before data, or padding alone. In
  // "QR==" the R stands for 17, binary 010001, whose low four bits belong to no byte and must be
  // zero, as they are in "QQ==". The last case has a line break inside.
  for (const std::string& bad : std::vector<std::string>{"not base64!", valid.substr(1), valid + "=",
                                "A===", "AB=C", "====", "QR==", valid.substr(0, 20) + "\n" + valid.substr(20)}) {
    EXPECT_THROW(EncryptionUtil::Decrypt(bad), FormatError) << bad;
  }
}

TEST_F(EncryptionUtilTest, TooShortOrRaggedCipherRaises) {
  // After the 16-byte vector these leave 0, 15 and 24 bytes: no block at all, less than one block,
  // and one and a half blocks.
  for (const std::size_t size : {16u, 31u, 40u}) {
    EXPECT_THROW(EncryptionUtil::Decrypt(Base64::Encode(std::string(size, 'k'))), CryptographicError) << size;
  }
}

TEST_F(EncryptionUtilTest, BrokenPaddingRaises) {
  // Last plain blocks with padding no PKCS#7 encoder writes, enciphered under the
  // real key without padding so only the padding is wrong.
  AesCbc::Key realKey{};
  std::copy(EncryptionUtil::KEY_BYTES().begin(), EncryptionUtil::KEY_BYTES().end(), realKey.begin());
  const AesCbc::Iv iv{};
  // The last byte gives the padding count. Zero is not a valid count, 0x11 is 17 and exceeds the
  // block, and a count of three needs three bytes of 3 where the middle one here is 2. The zero is
  // appended as a char because a C string would end at it.
  for (const std::string& lastBlock : std::vector<std::string>{std::string(15, 'a') + '\x00', std::string(15, 'a') + '\x11',
                                      std::string(13, 'a') + "\x03\x02\x03"}) {
    const std::string cipher = AesCbc::Encrypt(realKey, iv, lastBlock, false);
    const std::string text = Base64::Encode(std::string(iv.begin(), iv.end()) + cipher);
    EXPECT_THROW(EncryptionUtil::Decrypt(text), CryptographicError);
  }
}

TEST_F(EncryptionUtilTest, LeadingByteOrderMarkIsDropped) {
  // EF BB BF is the UTF-8 byte order mark, so text that starts with it is the exception to an
  // exact round trip.
  EXPECT_EQ(EncryptionUtil::Decrypt(EncryptionUtil::Encrypt("\xEF\xBB\xBF{}")), "{}");
}

TEST_F(EncryptionUtilTest, KeyComesFromSettingEnvironmentOrDefault) {
  EXPECT_EQ(EncryptionUtil::KEY(), "kettle_window_orange_42_blue_mat");
  EXPECT_EQ(EncryptionUtil::KEY_BYTES().size(), 32u);
  const std::string underDefault = EncryptionUtil::Encrypt("{}");

  host->SetEnv(EncryptionUtil::KeyEnvironmentVariable, "environment_key_32_bytes_long_ok");
  // Without the reset, the key already in use would hide the new variable.
  EncryptionUtil::ResetKey();
  EXPECT_EQ(EncryptionUtil::KEY(), "environment_key_32_bytes_long_ok");
  EXPECT_THROW(EncryptionUtil::Decrypt(underDefault), CryptographicError);

  // The variable is still set at this point, so success here also shows that an explicit key wins
  // over the environment.
  EncryptionUtil::SetKey(std::string(EncryptionUtil::DefaultKey));
  EXPECT_EQ(EncryptionUtil::Decrypt(underDefault), "{}");
}

TEST_F(EncryptionUtilTest, KeyOfWrongLengthRaisesWithoutShowingIt) {
  try {
    EncryptionUtil::SetKey("short_secret");
    FAIL();
  } catch (const std::invalid_argument& e) {
    // Exception text tends to end up in logs, so the message must not quote the rejected key.
    EXPECT_EQ(std::string(e.what()).find("short_secret"), std::string::npos);
  }
  host->SetEnv(EncryptionUtil::KeyEnvironmentVariable, "too_long_secret_key_for_aes_256_cbc");
  EncryptionUtil::ResetKey();
  // ResetKey accepts the bad variable silently; its length is checked only once a key is needed.
  EXPECT_THROW(EncryptionUtil::Encrypt("x"), std::invalid_argument);
}

// NIST SP 800-38A, F.2.5 and F.2.6 (CBC-AES256), through the store's own cipher calls.
TEST(AesCbcTest, KnownAnswerVectors) {
  const auto key = ArrayFromHex<AesCbc::Key>("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const auto iv = ArrayFromHex<AesCbc::Iv>("000102030405060708090a0b0c0d0e0f");
  const std::string plain = FromHex(
      "6bc1bee22e409f96e93d7e117393172a"
      "ae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52ef"
      "f69f2445df4f9b17ad2b417be66c3710");
  const std::string cipher = FromHex(
      "f58c4c04d6e5f1ba779eabfb5f7bfbd6"
      "9cfc4e967edb808d679f777bc6702c7d"
      "39f23369a9d9bacfa530e26304231461"
      "b2eb05e2c39be9fcda6c19078c6a9d1b");
  // The false turns padding off, so 64 bytes in give 64 bytes out. With padding a fifth block
  // would follow and the published vectors would not match.
  EXPECT_EQ(AesCbc::Encrypt(key, iv, plain, false), cipher);
  EXPECT_EQ(AesCbc::Decrypt(key, iv, cipher, false), plain);
}

TEST(Base64Test, StandardAlphabetWithPadding) {
  // The last pair yields the values 62, 63 and 60, which covers + and /, the two characters where
  // the URL-safe alphabet differs.
  const struct {
    std::string bytes, text;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"\xfb\xff", "+/8="}};
  for (const auto& c : cases) {
    EXPECT_EQ(Base64::Encode(c.bytes), c.text);
    EXPECT_EQ(Base64::Decode(c.text), c.bytes);
  }
}

}  // namespace
}  // namespace ZUserData
