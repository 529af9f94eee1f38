/*
 * Pins the exact JSON text written for a small record, compact and indented by two spaces, and
 * checks that text which does not fit the requested type throws.
 */
#include "storage/json_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZUserData {
namespace {

struct Record {
  int count = 0;
  std::vector<std::string> names;
  NLOHMANN_DEFINE_TYPE_INTRUSIVE(Record, count, names)
};

TEST(JsonServiceTest, CompactOrIndentedByMemberName) {
  const Record r{2, {"a", "é"}};
  EXPECT_EQ(JsonService::ToJson(r), R"({"count":2,"names":["a","é"]})");
  EXPECT_EQ(JsonService::ToJson(r, true), "{\n  \"count\": 2,\n  \"names\": [\n    \"a\",\n    \"é\"\n  ]\n}");
  const Record back = JsonService::ToObject<Record>(JsonService::ToJson(r, true));
  EXPECT_EQ(back.count, 2);
  EXPECT_EQ(back.names, r.names);
}

TEST(JsonServiceTest, TextThatDoesNotDecodeToTheTypeRaises) {
  // The last two cases are well-formed JSON with a string for a number and with a missing member;
  // the macro's reader has no defaults to fall back on.
  for (const char* bad : {"", "{", "null", "[1]", R"({"count":"2","names":[]})", R"({"names":[]})"}) {
    EXPECT_THROW(JsonService::ToObject<Record>(bad), nlohmann::json::exception) << bad;
  }
  EXPECT_EQ(JsonService::ToObject<std::vector<std::string>>(R"(["x","y"])"),
            (std::vector<std::string>{"x", "y"}));
}

}  // namespace
}  // namespace ZUserData
