/*
 * Checks how JSON values are turned into text, numbers and lists. A value headed for a number is
 * first written in its text form, and that text is then parsed either forgivingly, where failure
 * is an empty optional, or strictly, where failure raises an error. The readers put a key lookup
 * in front of this and differ in how they answer a missing key, a null and a container of the
 * wrong kind. Their tests share one decoded object, which they only read.
 */
#include "levels/json_object_extensions.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "levels/generics_json_parser.h"
#include "util/errors.h"

namespace {
namespace ext = JsonObjectExtensions;
using Json::Value;

// Plain notation runs from 0.0001 to just below 1e15; outside it the exponent form takes over with
// a sign and at least two digits, so 0.00001 gives "1E-05". Negative zero loses its sign, and null
// and lists give empty text.
TEST(TextForm, OfEachKind) {
  struct Case {
    Value value;
    const char* text;
  };
  const Case cases[] = {
      {64.0, "64"},
      {0.5, "0.5"},
      {-2.25, "-2.25"},
      {0.0, "0"},
      {-0.0, "0"},
      {0.1 + 0.2, "0.3"},                     // at most 15 significant digits
      {1.0 / 3.0, "0.333333333333333"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E+15"},
      {2147483648.0, "2147483648"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {1.5e-7, "1.5E-07"},
      {true, "True"},
      {false, "False"},
      {"  text ", "  text "},
      {Value(), ""},
      {Value(Json::List{1.0}), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ext::TextForm(c.value), c.text) << c.text;
}

// The number must be whole once its exponent is applied, not as it is written: "2.5E1" is 25 and
// passes, "15e-1" is 1.5 and does not. Zero stays zero under a huge exponent, so "0.0e99999" must
// not be taken for an overflow.
TEST(NumberParsing, Int32) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  };
  const Case cases[] = {
      {"42", 42},
      {"  42\t\n", 42},
      {"-42", -42},
      {"+42", 42},
      {"42-", -42},          // trailing sign
      {"42 - ", -42},
      {"1,000", 1000},       // thousands separators
      {"1,0,0", 100},
      {"5.", 5},
      {"5.000", 5},
      {"2.5E1", 25},
      {"1e3", 1000},
      {"15e-1", std::nullopt},  // 1.5
      {"2.5", std::nullopt},    // non-zero fraction
      {"0.0e99999", 0},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483648", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"-42-", std::nullopt},   // two signs
      {"- 42", std::nullopt},   // space after a leading sign
      {",42", std::nullopt},    // separator before any digit
      {"1.000,5", std::nullopt},  // separator after the point
      {".", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"0x10", std::nullopt},
      {"True", std::nullopt},
      {"(5)", std::nullopt},
      {"$5", std::nullopt},
  };
  // The quotes in the message keep blank and padded inputs readable when a row fails.
  for (const Case& c : cases) EXPECT_EQ(ext::ParseInt32(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberParsing, Float) {
  struct Case {
    const char* text;
    std::optional<float> value;
  };
  const Case cases[] = {
      {"64", 64.0f},       {" 0.5 ", 0.5f},     {".5", 0.5f},     {"-1.25", -1.25f},
      {"1.25-", -1.25f},   {"1,234.5", 1234.5f}, {"1e-2", 0.01f},  {"3.4028235e38", 3.4028235e38f},
      {"1e39", std::nullopt},  // beyond the float range
      {"1e-60", 0.0f},         // below it: zero
      {"abc", std::nullopt},   {"1.2.3", std::nullopt}, {"Infinity", std::nullopt},
  };
  // The comparison is exact, with no tolerance, so a text must give the very float its literal
  // names.
  for (const Case& c : cases) EXPECT_EQ(ext::ParseFloat(c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(ext::ParseFloat("0.1"), 0.1f);  // rounded once, to float
}

// The strict parse takes surrounding blanks and a leading sign. Separators, exponents and trailing
// signs, which ParseInt32 accepts, are format errors here.
TEST(NumberParsing, StrictInt32RaisesFormatOrOverflow) {
  EXPECT_EQ(ext::ParseInt32Strict(" -17 "), -17);
  EXPECT_EQ(ext::ParseInt32Strict("+0"), 0);
  for (const char* text : {"2.5", "1,000", "1e3", "5-", "", " ", "-", "x1", "True"}) {
    EXPECT_THROW(ext::ParseInt32Strict(text), Utils::FormatError) << '"' << text << '"';
  }
  // Well-formed digits that do not fit raise the other error; the first two texts lie one past
  // either end of the int32 range.
  for (const char* text : {"2147483648", "-2147483649", "99999999999999999999999"}) {
    EXPECT_THROW(ext::ParseInt32Strict(text), Utils::OverflowError) << text;
  }
}

TEST(NumberParsing, ValuesGoThroughTheirTextForm) {
  EXPECT_EQ(ext::Int32FromValue(Value(64.0)), 64);
  EXPECT_EQ(ext::Int32FromValue(Value(2.5)), std::nullopt);
  EXPECT_EQ(ext::Int32FromValue(Value(3e9)), std::nullopt);
  EXPECT_EQ(ext::Int32FromValue(Value(" 1,024 ")), 1024);
  EXPECT_EQ(ext::Int32FromValue(Value(true)), std::nullopt);
  // Not a whole number, but its 15-digit text form "3" is.
  EXPECT_EQ(ext::Int32FromValue(Value(0.1 * 3 * 10)), 3);
  EXPECT_EQ(ext::FloatFromValue(Value(128.0)), 128.0f);
  EXPECT_EQ(ext::FloatFromValue(Value("12.5")), 12.5f);
  EXPECT_THROW(ext::Int32FromValueStrict(Value(2.5)), Utils::FormatError);
  // 3e9 has the text form "3000000000", plain digits, so the failure is one of range. From 1e15 on
  // the text carries an exponent, which the strict parse refuses as a format error instead.
  EXPECT_THROW(ext::Int32FromValueStrict(Value(3e9)), Utils::OverflowError);
  // Null has an empty text form, and empty text is a format error, not zero.
  EXPECT_THROW(ext::Int32FromValueStrict(Value()), Utils::FormatError);
  EXPECT_EQ(ext::Int32FromValueStrict(Value(" 7")), 7);
}

// Built before the first test runs, so an exception from the decoder here would end the program
// without a test result. "big" is a valid number too large for int32, and "nul" is present but
// null, which the readers tell apart from an absent key.
const Value kObj = GenericsJSONParser::JsonDecode(
    R"({"n":12,"f":1.5,"s":"7","bad":"abc","big":1e10,"nul":null,"b":true,"l":[1,"2",3],"o":{}})");

// The plain lookup does not raise: an absent key, a list and a null container all read as null.
// parseJsonString then returns the empty text form of that null.
TEST(Readers, ParseJsonKeyAndString) {
  EXPECT_EQ(ext::parseJsonKey(kObj, "n"), Value(12.0));
  EXPECT_TRUE(ext::parseJsonKey(kObj, "missing").is_null());
  EXPECT_TRUE(ext::parseJsonKey(Value(Json::List{}), "n").is_null());
  EXPECT_TRUE(ext::parseJsonKey(Value(), "n").is_null());

  EXPECT_EQ(ext::parseJsonString(kObj, "n"), "12");
  EXPECT_EQ(ext::parseJsonString(kObj, "f"), "1.5");
  EXPECT_EQ(ext::parseJsonString(kObj, "b"), "True");
  EXPECT_EQ(ext::parseJsonString(kObj, "nul"), "");
  EXPECT_EQ(ext::parseJsonString(kObj, "missing"), "");
  EXPECT_EQ(ext::parseJsonString(Value(5.0), "n"), "");
}

// A member that cannot be read as an int32 costs only its value, which becomes 0, while a fault in
// the structure around it raises. A list counts as unreadable because its text form is empty.
TEST(Readers, ParseJsonInt) {
  EXPECT_EQ(ext::parseJsonInt(kObj, "n"), 12);
  EXPECT_EQ(ext::parseJsonInt(kObj, "s"), 7);
  EXPECT_EQ(ext::parseJsonInt(kObj, "f"), 0);    // unparsable: 0
  EXPECT_EQ(ext::parseJsonInt(kObj, "bad"), 0);
  EXPECT_EQ(ext::parseJsonInt(kObj, "big"), 0);
  EXPECT_EQ(ext::parseJsonInt(kObj, "l"), 0);
  EXPECT_THROW(ext::parseJsonInt(kObj, "missing"), Utils::KeyNotFoundError);
  EXPECT_THROW(ext::parseJsonInt(kObj, "nul"), Utils::NullReferenceError);
  EXPECT_THROW(ext::parseJsonInt(Value(), "n"), Utils::NullReferenceError);
  EXPECT_THROW(ext::parseJsonInt(Value(Json::List{}), "n"), Utils::InvalidCastError);
  EXPECT_THROW(ext::parseJsonInt(Value("text"), "n"), Utils::InvalidCastError);
}

// Unlike parseJsonInt, a missing key and a container that is not an object raise the same
// NullReferenceError as a null does.
TEST(Readers, ParseJsonFloat) {
  EXPECT_EQ(ext::parseJsonFloat(kObj, "f"), 1.5f);
  EXPECT_EQ(ext::parseJsonFloat(kObj, "s"), 7.0f);
  EXPECT_EQ(ext::parseJsonFloat(kObj, "bad"), 0.0f);
  EXPECT_THROW(ext::parseJsonFloat(kObj, "missing"), Utils::NullReferenceError);
  EXPECT_THROW(ext::parseJsonFloat(kObj, "nul"), Utils::NullReferenceError);
  EXPECT_THROW(ext::parseJsonFloat(Value(), "f"), Utils::NullReferenceError);
  EXPECT_THROW(ext::parseJsonFloat(Value(1.0), "f"), Utils::NullReferenceError);
}

TEST(Readers, TryParseJsonIntFallsBackOnlyWhenMissing) {
  EXPECT_EQ(ext::tryParseJsonInt(kObj, "n", -1), 12);
  EXPECT_EQ(ext::tryParseJsonInt(kObj, "missing", -1), -1);
  EXPECT_EQ(ext::tryParseJsonInt(kObj, "bad", -1), 0);  // not the default
  EXPECT_EQ(ext::tryParseJsonInt(kObj, "nul", -1), 0);
  EXPECT_EQ(ext::tryParseJsonInt(Value(), "n", -1), -1);
}

// The converter decides which elements are valid: the strict one takes the text "2" as well as
// numbers. A member that is not a list gives no value, which differs from an empty list.
TEST(Readers, ParseJsonObjList) {
  const auto list = ext::parseJsonObjList(kObj, "l", ext::Int32FromValueStrict);
  EXPECT_EQ(list, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(ext::parseJsonObjList(kObj, "o", ext::Int32FromValueStrict), std::nullopt);
  EXPECT_EQ(ext::parseJsonObjList(kObj, "missing", ext::Int32FromValueStrict), std::nullopt);
  EXPECT_EQ(ext::parseJsonObjList(Value(), "l", ext::Int32FromValueStrict), std::nullopt);
  // An exception from the converter reaches the caller and is not turned into an empty optional.
  EXPECT_THROW(ext::parseJsonObjList(kObj, "l", [](const Value&) -> int { throw Utils::FormatError(); }),
               Utils::FormatError);
}

}  // namespace
