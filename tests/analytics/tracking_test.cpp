/*
 * Checks the path of an analytics event from a TrackingManager call, through the back-ends, to the
 * JSON lines of the event log. The tracking tests read the log back from memory, filtered by SDK,
 * and compare names, parameter types and derived ranges. The event log tests then put the log on a
 * real file and check appending, failed writes and the repair of a torn last line. Tracking
 * manager, preferences and event log are shared static state, so each test has to leave them reset
 * for the next one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/analytic_backends.h"
#include "analytics/tracking_helper.h"
#include "analytics/tracking_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/prefs.h"
#include "platform/sdk/event_log.h"
#include "platform/sdk/game_analytics.h"
#include "platform/sdk/services_config.h"
#include "screens/framework/controller.h"
#include "screens/framework/controller_supporter.h"
#include "util/errors.h"
#include "support/failing_files.h"
#include "support/temp_folder.h"

using Utils::TrackingManager;
using json = nlohmann::ordered_json;

namespace {

// The events file's lines of one SDK, parsed.
std::vector<json> Sent(const std::string& sdk) {
  std::vector<json> out;
  for (const std::string& line : platform::EventLog::Lines()) {
    json j = json::parse(line);
    // One tracked event can be logged once per SDK, so the filter keeps a test from counting it
    // twice. File order is kept, which lets callers use back() for the latest event.
    if (j["sdk"] == sdk) out.push_back(j);
  }
  return out;
}

class TrackingTest : public ::testing::Test {
 protected:
  // Preferences and log go to memory before the tracking manager is reset, so nothing a test
  // stores or sends touches the player's data or carries over from the test before.
  void SetUp() override {
    platform::PlayerPrefs::UseMemory();
    platform::EventLog::UseMemory();
    platform::sdk::ServicesConfig::Set({});
    TrackingManager::Reset();
  }
  void TearDown() override {
    TrackingManager::Reset();
    platform::EventLog::UseMemory();
  }
  platform::Engine engine_;
};

// A controller whose scene name the test picks, since that name decides whether opening a screen
// is reported.
struct NamedController : ZZ::Controller {
  explicit NamedController(std::string name) : name(std::move(name)) {}
  std::string SceneName() const override { return name; }
  std::string name;
};

TEST_F(TrackingTest, AnyEventBeforeInitFailsAndTheBackEndsAreFixedAfterIt) {
  EXPECT_THROW(TrackingManager::TrackFinishTutorial(), Utils::InvalidOperationError);
  // The failed call must throw before it writes, so no half-tracked event is left in the log.
  EXPECT_TRUE(platform::EventLog::Lines().empty());

  ZTracking::TrackingHelper helper;
  auto console = std::make_shared<ZTracking::ConsoleLogAnalytic>();
  helper.AddAnalytic(console);
  // The same back-end is added twice and Init is called twice on purpose: the single "has init"
  // line below shows that neither repeat has an effect.
  helper.AddAnalytic(console);
  platform::LogCapture log;
  helper.Init();
  helper.Init();
  // One integer, one float and one text value, to show how each is printed; the float comes out as
  // 0.01, not in its longer double form.
  helper.LogEvent("Once", {{"LEVEL", 3}, {"cpc_value", 0.01f}, {"screen_name", std::string("x")}});
  // Once Init has run the list of back-ends is closed, so a late one is refused with an exception
  // instead of missing earlier events silently.
  EXPECT_THROW(helper.AddAnalytic(std::make_shared<ZTracking::FirebaseAnalytic>()), Utils::InvalidOperationError);
  std::vector<std::string> lines;
  for (const auto& line : log.Lines()) lines.push_back(line.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"Tracking: <color=yellow>ConsoleLogAnalytic has init</color>",
                                             "Tracking: <color=green>Once with params: </color>",
                                             "Tracking: LEVEL : 3", "Tracking: cpc_value : 0.01",
                                             "Tracking: screen_name : x"}))
      << "one back-end, initialised once";
}

TEST_F(TrackingTest, TypedParametersReachBothSdksAsIntegerFloatingAndText) {
  TrackingManager::Init();
  TrackingManager::TrackGameoverDetail(91, 57, 4, true, false);
  const auto firebase = Sent("firebase");
  ASSERT_EQ(firebase.size(), 1u);
  const json& p = firebase[0]["params"];
  EXPECT_EQ(firebase[0]["event"], "GAMEOVER_DETAIL");
  // The dump pins key order as well as values, because ordered_json keeps insertion order. Here 91
  // seconds gives the range 2.0, level 4 gives "4_6", and the flags true and false are sent as 1
  // and 0.
  EXPECT_EQ(p.dump(), R"({"DURATION":91,"DURATION_RANGE_MINUTES":2.0,"LEVEL":4,"LEVEL_RANGE":"4_6","SCORE":57,)"
                      R"("NEW_BESTSCORE_TRIGGER":1,"USE_OMC":0})");
  // The types are checked apart from the text because 2.0 has to stay a floating number even
  // though its value is whole.
  EXPECT_TRUE(p["DURATION"].is_number_integer());
  EXPECT_TRUE(p["DURATION_RANGE_MINUTES"].is_number_float());
  EXPECT_TRUE(p["LEVEL_RANGE"].is_string());
  ASSERT_EQ(Sent("facebook").size(), 1u);
  EXPECT_EQ(Sent("facebook")[0]["params"], p);

  TrackingManager::TrackFinishTutorial();
  // An event without parameters still carries an empty object, not null, so readers can look into
  // params without a check.
  EXPECT_EQ(Sent("firebase").back()["params"], json::object());
}

// The network name is remembered between calls. With nothing seen yet an empty adapter gives
// "Unknown"; the AdMob adapter gives "Google", which the next empty one repeats; an unmapped
// adapter name is sent as it is.
TEST_F(TrackingTest, AdEventsNameTheirNetworkOrTheOneSeenLast) {
  TrackingManager::Init();
  TrackingManager::TrackLoadRewardedAdSuccess("");
  TrackingManager::TrackLoadRewardedAdSuccess("GADMAdapterGoogleAdMobAds");
  TrackingManager::TrackLoadRewardedAdSuccess("");
  TrackingManager::TrackLoadRewardedAdSuccess("SomeOtherAdapter");
  TrackingManager::TrackLoadRewardedAdFailed("No fill");
  std::vector<std::string> networks;
  for (const json& j : Sent("firebase")) {
    // The failed load carries no ad_network, and operator[] on a const json is undefined for a
    // missing key, so contains() has to come first.
    if (j["params"].contains("ad_network")) networks.push_back(j["params"]["ad_network"]);
  }
  EXPECT_EQ(networks, (std::vector<std::string>{"Unknown", "Google", "Google", "SomeOtherAdapter"}));
  EXPECT_EQ(Sent("firebase").back()["params"], json::object()) << "a failure's message is not sent";
}

TEST_F(TrackingTest, OnlyHomeAndGameplayScreensAreReported) {
  TrackingManager::Init();
  NamedController gameplay("Gameplay"), settings("Settings"), tessary("Tessary");
  // Raising OnOpen by hand takes the place of really opening screens; Init alone is enough to have
  // the tracking manager listening.
  ZZ::ControllerSupporter::OnOpen().Invoke(&settings);
  ZZ::ControllerSupporter::OnOpen().Invoke(&tessary);
  EXPECT_TRUE(Sent("firebase").empty());
  ZZ::ControllerSupporter::OnOpen().Invoke(&gameplay);
  const auto sent = Sent("firebase");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["event"], "SCREEN_VIEW");
  EXPECT_EQ(sent[0]["params"]["SCREEN_ID"], "src_gameplay");
  EXPECT_EQ(TrackingManager::convertScreenName("Home"), "scr_home");
}

TEST_F(TrackingTest, TheFirstSessionOfADayIsCountedOnce) {
  // Days are numbers in yyyymmdd form, so a later day is a larger number. 20240201 is above the
  // stored 20240131: it counts as first and is stored, which makes the second call with it false.
  platform::PlayerPrefs::SetString("key_game_session_session_of_day", "20240131");
  EXPECT_TRUE(TrackingManager::isFirstSessionOfDay(20240201));
  EXPECT_EQ(platform::PlayerPrefs::GetString("key_game_session_session_of_day"), "20240201");
  EXPECT_FALSE(TrackingManager::isFirstSessionOfDay(20240201));
  // An earlier day is not a new one: the test is for a later day, not just a different one, so
  // moving the clock back and forth cannot add first sessions.
  EXPECT_FALSE(TrackingManager::isFirstSessionOfDay(20240131)) << "a clock set back";
  // Stored text that is not a day counts as no earlier session, so a damaged value cannot block
  // the count for good.
  platform::PlayerPrefs::SetString("key_game_session_session_of_day", "garbage");
  EXPECT_TRUE(TrackingManager::isFirstSessionOfDay(20240201));
}

TEST_F(TrackingTest, RangesAndTextHelpers) {
  // Seconds are rounded up to half minutes: 61 and 90 both give 1.5, and 91 starts 2.0. Zero
  // seconds still gives 0.5, the smallest range.
  const std::pair<int, float> minutes[] = {{59, 1.0f}, {61, 1.5f}, {90, 1.5f}, {91, 2.0f}, {0, 0.5f}};
  for (const auto& [seconds, range] : minutes) EXPECT_EQ(TrackingManager::getMinuteRange(seconds), range) << seconds;
  // Groups of three: 0 to 2 share "1_3" and 3 begins "4_6". The first number fits level / 3 * 3 +
  // 1 in whole numbers, so 10 gives 9 + 1 = 10.
  const std::pair<int, const char*> levels[] = {{0, "1_3"}, {1, "1_3"}, {2, "1_3"}, {3, "4_6"}, {10, "10_12"}};
  for (const auto& [level, range] : levels) EXPECT_EQ(TrackingManager::getLevelRange(level), range) << level;
  EXPECT_EQ(TrackingManager::getScoreRange(57), 5);
  // Each space becomes its own underscore; runs are not merged, so two spaces give two.
  EXPECT_EQ(TrackingManager::makeStandardString("a b  c"), "a_b__c");
  // When a key is repeated the last value wins: "a" ends as 3, not 1.
  EXPECT_EQ(TrackingManager::buildParameters({{"a", 1}, {"b", 2}, {"a", 3}}),
            (ZTracking::Parameters{{"a", 3}, {"b", 2}}));
  platform::LogCapture log;
  EXPECT_EQ(TrackingManager::PriceStringToFloat("1.99", 0), 1.99f);
  // Text that does not start as a number gives the caller's default, here 7, and logs the error
  // instead of throwing.
  EXPECT_EQ(TrackingManager::PriceStringToFloat("$1.99", 7), 7.0f);
  EXPECT_TRUE(log.Contains("Error parse float: "));
}

TEST(EventLogTest, TheEventsFileIsAppendedToAndAWriteFailureIsNotFatal) {
  testsupport::TempFolder temp;
  const auto& folder = temp.path();
  // The "sub" folder does not exist yet, so the log has to create it before the first write.
  const auto file = folder / "sub" / "events.jsonl";
  platform::EventLog::UseFile(file);
  platform::GameAnalytics::NewProgressionEvent(platform::GAProgressionStatus::Complete, "level_easy_1", "");
  platform::EventLog::UseFile(file);
  platform::EventLog::Append("firebase", "Second");
  std::ifstream in(file);
  std::string first, second, none;
  std::getline(in, first);
  std::getline(in, second);
  // A third read must fail: two events make exactly two lines, with no blank one between or after
  // them.
  EXPECT_FALSE(std::getline(in, none));
  EXPECT_EQ(json::parse(first)["sdk"], "gameanalytics");
  EXPECT_EQ(json::parse(first)["params"]["status"], "Complete");
  EXPECT_EQ(json::parse(second)["event"], "Second") << "installing the file again keeps what it holds";
  using std::filesystem::perms;
  // Masking with perms::all leaves only the owner, group and others bits, so special mode bits
  // cannot upset the comparison.
  EXPECT_EQ(std::filesystem::status(file).permissions() & perms::all, perms::owner_read | perms::owner_write)
      << "a player's events are theirs alone";

  std::filesystem::create_directories(folder / "blocked");
  platform::EventLog::UseFile(folder / "blocked");  // a folder where the file should be
  platform::LogCapture log;
  platform::EventLog::Append("firebase", "Lost");
  platform::EventLog::Append("firebase", "LostToo");
  EXPECT_TRUE(log.Contains("analytics events could not be written"));
  EXPECT_EQ(log.Lines().size(), 1u) << "reported once, not per event";
  // Only the two lost events are counted, not the two written to the first file: installing a file
  // starts the list in memory afresh.
  EXPECT_EQ(platform::EventLog::Lines().size(), 2u) << "kept in memory";
  // These tests have no fixture to reset the log, so it is taken off the temporary folder by hand
  // before that folder goes.
  platform::EventLog::UseMemory();
}

TEST(EventLogTest, ALineTornByACrashIsDroppedAndNoEarlierLineIsLost) {
  testsupport::TempFolder temp;
  const auto file = temp.path() / "events.jsonl";
  struct Case {
    const char* what;
    std::string before;  // the file as the crash left it
    std::string kept;    // what stays of it
  };
  const std::string a = R"({"time":1,"sdk":"firebase","event":"A","params":{}})";
  const std::string b = R"({"time":2,"sdk":"firebase","event":"B","params":{}})";
  // A line is whole only once its newline is written. In the first case A and B end in one and
  // stay while the third is cut off; in the second there is no newline at all, so nothing is kept.
  const std::vector<Case> cases = {
      {"torn after whole lines", a + "\n" + b + "\n" + R"({"time":3,"sdk":"fire)", a + "\n" + b + "\n"},
      {"torn first line", R"({"time":3,"sd)", ""},
      {"whole lines only", a + "\n" + b + "\n", a + "\n" + b + "\n"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    { std::ofstream(file, std::ios::binary | std::ios::trunc) << c.before; }
    platform::EventLog::UseFile(file);
    platform::EventLog::Append("firebase", "After");
    // Binary mode keeps the bytes as they are, so sizes and offsets match the strings in the table
    // on platforms that translate line ends.
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // This has to stop the test on a mismatch: if the file were shorter than kept, the substr
    // below would throw.
    ASSERT_EQ(text.substr(0, c.kept.size()), c.kept);
    const std::string added = text.substr(c.kept.size());
    ASSERT_FALSE(added.empty());
    EXPECT_EQ(added.back(), '\n');
    // Parsing also proves that just one line was added, since parse rejects a second value after
    // the first.
    EXPECT_EQ(json::parse(added)["event"], "After");
  }
  platform::EventLog::UseMemory();
}

// The events file only grows: a start reads its end, never the whole of it.
TEST(EventLogTest, AStartReadsOnlyTheEndOfTheEventsFile) {
  // Passes reads on to the real files and adds up the bytes they return. Both ways of reading are
  // counted, so switching from one to the other cannot hide a full read.
  class CountingFiles : public testsupport::FailingFiles {
   public:
    CountingFiles() : FailingFiles(Step::None) {}
    std::optional<std::string> ReadFile(const std::filesystem::path& p, std::string& why, std::size_t maxBytes,
                                        platform::Links links) override {
      auto text = FailingFiles::ReadFile(p, why, maxBytes, links);
      read += text ? text->size() : 0;
      return text;
    }
    std::optional<std::string> ReadRange(const std::filesystem::path& p, std::uint64_t offset, std::size_t maxBytes,
                                         std::uint64_t& size, std::string& why) override {
      auto text = FailingFiles::ReadRange(p, offset, maxBytes, size, why);
      read += text ? text->size() : 0;
      return text;
    }
    std::size_t read = 0;
  };
  testsupport::TempFolder temp;
  const auto file = temp.path() / "events.jsonl";
  const std::string line = R"({"time":1,"sdk":"firebase","event":"A","params":{}})" "\n";
  std::string before;
  while (before.size() < (std::size_t{4} << 20)) before += line;
  { std::ofstream(file, std::ios::binary) << before << R"({"time":2,"sd)"; }
  // Shared with the installed file layer, so the count can still be read after the block below has
  // ended.
  auto files = std::make_shared<CountingFiles>();
  {
    testsupport::UseFiles installed(files);
    platform::EventLog::UseFile(file);
    platform::EventLog::UseMemory();
  }
  // The file holds at least 4 MiB and the limit is 256 KiB, a sixteenth of it, so reading the
  // whole file would fail clearly.
  EXPECT_LT(files->read, std::size_t{256} << 10);
  // No event was appended here, so the torn end is cut off when the file is installed, not at the
  // first write.
  EXPECT_EQ(std::filesystem::file_size(file), before.size()) << "the torn line went, every whole one stayed";
}

}  // namespace
