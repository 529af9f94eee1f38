/*
 * Checks the two conversions between float and text, first against hand-written tables and then
 * against the standard library. The tables fix the exact spelling FloatToText gives and show that
 * TextToFloat either reads the whole text or returns nullopt. The last test is compiled only where
 * std::to_chars handles floats, and walks bit patterns through both directions, so a mismatch
 * names the pattern that caused it.
 */
#include "util/float_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

using Utils::FloatToText;
using Utils::TextToFloat;

namespace {

TEST(FloatText, WritesTheShortestTextInThePlainOrExponentForm) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {0.1f, "0.1"},          {1.99f, "1.99"},         {-2.5f, "-2.5"},
      {100.0f, "100"},        {16777216.0f, "16777216"}, {1e10f, "1e+10"},
      {0.001f, "0.001"},      {0.0001f, "1e-04"},      {123456.7f, "123456.7"},
      {3.4028235e38f, "3.4028235e+38"},                {1e-45f, "1e-45"},
      {0.0f, "0"},            {-0.0f, "-0"},
      {std::numeric_limits<float>::infinity(), "inf"}, {-std::numeric_limits<float>::infinity(), "-inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatToText(c.value), c.text) << c.text;
  EXPECT_EQ(FloatToText(std::numeric_limits<float>::quiet_NaN()), "nan");
}

TEST(FloatText, ReadsOnlyTheWholePlainForm) {
  struct Case {
    const char* text;
    float value;
  };
  const Case good[] = {{"1.99", 1.99f}, {"-0.5", -0.5f}, {".5", 0.5f}, {"5.", 5.0f}, {"1e3", 1000.0f},
                       {"2E-2", 0.02f}, {"1e-45", 1e-45f}, {"inf", std::numeric_limits<float>::infinity()}};
  for (const Case& c : good) EXPECT_EQ(TextToFloat(c.text), c.value) << c.text;
  // NaN compares unequal even to itself, so it can't sit in the table above.
  EXPECT_TRUE(std::isnan(*TextToFloat("nan")));

  // 1e50 is too large for a float and 1e-50 too small, and both are refused instead of becoming
  // infinity or zero; 1e-45 above still fits as a subnormal.
  for (const char* bad : {"", "-", ".", " 1", "+1", "1 ", "--1", "0x10", "-0x1p3", "1e", "$1.99", "1e50", "1e-50"}) {
    EXPECT_EQ(TextToFloat(bad), std::nullopt) << '"' << bad << '"';
  }
}

#if defined(__cpp_lib_to_chars)
// Where the standard library has them, the results match std::to_chars and
// std::from_chars across the float range: every exponent, a spread of mantissas.
TEST(FloatText, AgreesWithTheStandardLibraryWhereItHasFloatConversions) {
  // The step is 53465 patterns, about 157 samples for each exponent; the walk ends below
  // 0x7f800000, the pattern of infinity.
  for (std::uint32_t bits = 1; bits < 0x7f800000u; bits += 0x7f800000u / 40009) {
    for (const std::uint32_t sign : {0u, 0x80000000u}) {
      const std::uint32_t pattern = bits | sign;
      float value;
      std::memcpy(&value, &pattern, sizeof value);
      char buf[64];
      const auto written = std::to_chars(buf, buf + sizeof buf, value);
      // to_chars writes no terminating zero, so the end comes from written.ptr.
      const std::string expected(buf, written.ptr);
      ASSERT_EQ(FloatToText(value), expected) << "bits " << pattern;
      float parsed = 0;
      std::from_chars(expected.data(), expected.data() + expected.size(), parsed);
      ASSERT_EQ(TextToFloat(expected), parsed) << expected;
    }
  }
}
#endif

}  // namespace
