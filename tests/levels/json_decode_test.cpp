/*
 * Pins down what JsonDecode accepts and how JsonEncode writes values back. Decoding reads one
 * leading value, turns numbers into doubles and reports a fault as a null Value instead of
 * throwing. Encoding must give text that decodes again, even when a string holds bytes that are
 * not UTF-8.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "levels/generics_json_parser.h"

namespace {
using GenericsJSONParser::JsonDecode;
using GenericsJSONParser::JsonEncode;
using Json::Value;

TEST(JsonDecode, BuildsTheTree) {
  const Value v = JsonDecode(R"({"m":{"k":"t"},"l":[1,2.5,-3e2],"s":"a\u00e9\n","b":true,"f":false,"n":null})");
  ASSERT_TRUE(v.is_object());
  EXPECT_EQ(*Json::AsString(*Json::Find(*Json::Find(v, "m"), "k")), "t");
  EXPECT_EQ(*Json::Find(v, "l"), Value(Json::List{1.0, 2.5, -300.0}));
  EXPECT_EQ(*Json::AsString(*Json::Find(v, "s")), "a\xc3\xa9\n");
  EXPECT_EQ(*Json::Find(v, "b"), Value(true));
  EXPECT_EQ(*Json::Find(v, "f"), Value(false));
  EXPECT_TRUE(Json::Find(v, "n")->is_null());
  EXPECT_EQ(Json::Find(v, "missing"), nullptr);
}

TEST(JsonDecode, NumbersAreDoubles) {
  struct Case {
    const char* text;
    double value;
  };
  // The last entry is 2^53 + 1, halfway between two doubles, and rounds to the even one, 2^53.
  const Case cases[] = {
      {"64", 64.0},
      {"-7", -7.0},
      {"0.1", 0.1},
      {"1e2", 100.0},
      {"18446744073709551615", 18446744073709551615.0},     // past int64
      {"123456789012345678901234567890", 1.2345678901234568e29},  // past uint64
      {"9007199254740993", 9007199254740992.0},             // rounded like any double
  };
  for (const Case& c : cases) {
    const Value v = JsonDecode(c.text);
    // The type is checked separately because get<double> would convert a stored integer and hide
    // the difference.
    ASSERT_TRUE(v.is_number_float()) << c.text;
    EXPECT_EQ(v.get<double>(), c.value) << c.text;
  }
}

TEST(JsonDecode, RepeatedNameKeepsTheLastValue) {
  // The later value replaces the earlier one whatever its type: "a" goes from 1 to an object to 3.
  const Value v = JsonDecode(R"({"a":1,"b":[1],"a":{"x":2},"b":"last","a":3})");
  EXPECT_EQ(v, Value(Json::Map{{"a", 3.0}, {"b", "last"}}));
}

TEST(JsonDecode, TextAfterTheFirstValueIsIgnored) {
  EXPECT_EQ(JsonDecode(R"({"a":1} {"a":2})"), Value(Json::Map{{"a", 1.0}}));
  EXPECT_EQ(JsonDecode("[1]]garbage"), Value(Json::List{1.0}));
  EXPECT_EQ(JsonDecode("true false"), Value(true));
  EXPECT_EQ(JsonDecode("7x"), Value(7.0));
  EXPECT_EQ(JsonDecode("01"), Value(0.0));  // "0" is complete; "1" comes after it
  EXPECT_EQ(JsonDecode("[1] /* not a comment, just text after the value */"), Value(Json::List{1.0}));
}

TEST(JsonDecode, AnyFaultGivesNone) {
  // Unlike "7x", where the number is complete before the x, "1." has begun a fraction that needs a
  // digit. A comment before the value is a fault, though text after a value is ignored.
  const char* cases[] = {
      "",
      "   ",
      "{",
      R"({"a":1,})",
      R"({"a":1,"b":[1,2,}]})",   // fault deep inside
      "[1,2",
      R"({'a':1})",
      R"({"a" 1})",
      "tru",
      "1.",
      "-",
      ".5",
      "NaN",
      "Infinity",
      "1e400",                    // beyond the double range
      R"(["\x"])",
      "[\"\xff\"]",               // not UTF-8
      "[\"a\nb\"]",               // raw control character in text
      "// comment\n1",
  };
  for (const char* text : cases) {
    EXPECT_TRUE(JsonDecode(text).is_null()) << text;
  }
}

TEST(JsonDecode, NestingIsBounded) {
  const int limit = GenericsJSONParser::MaxDepth;
  const std::string ok = std::string(limit, '[') + std::string(limit, ']');
  const std::string deep = std::string(limit + 1, '[') + std::string(limit + 1, ']');
  EXPECT_TRUE(JsonDecode(ok).is_array());
  EXPECT_TRUE(JsonDecode(deep).is_null());
  // The brackets are not closed, so null is expected at any limit; the point is that a million
  // levels return at all without exhausting the stack.
  EXPECT_TRUE(JsonDecode(std::string(1000000, '[')).is_null());
}

TEST(JsonEncode, WritesCompactTextThatReadsBack) {
  const Value v(Json::Map{{"b", Json::List{1.0, 0.5, -1e-7, 1e300, 0.1}},
                          {"a", "q\"\\\n\x01\xc3\xa9"},
                          {"t", true},
                          {"n", nullptr}});
  const std::string text = JsonEncode(v);
  // Names come out sorted, not in the order given above, and 1.0 is written as 1. The literal is
  // split because a raw string would keep \xc3\xa9 as plain text.
  EXPECT_EQ(text, R"({"a":"q\"\\\n\u0001)" "\xc3\xa9" R"(","b":[1,0.5,-1e-07,1e+300,0.1],"n":null,"t":true})");
  EXPECT_EQ(JsonDecode(text), v);
}

// Bytes that are not UTF-8 would make text no decoder reads back (a saved list lost
// whole); they are written as U+FFFD, and the rest of the value survives.
TEST(JsonEncode, TextThatIsNotUtf8ReadsBack) {
  const std::string text = JsonEncode(Value(Json::List{"ok", "bad\xff"}));
  EXPECT_EQ(JsonDecode(text), Value(Json::List{"ok", "bad\xef\xbf\xbd"}));
}

}  // namespace
