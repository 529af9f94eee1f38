#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/prefs.h"
#include "platform/net/http.h"
#include "platform/sdk/remote_config.h"
#include "platform/sdk/services_config.h"
#include "remote_config/remote_config_service.h"
#include "support/temp_folder.h"
#include "support/wait.h"

using Framework::Service::RemoteConfigService;
using Framework::Model::Ads::AdConfigurationData;
namespace RC = platform::Firebase::RemoteConfig;

namespace {

constexpr std::int64_t kNow = 1718000000000;  // 2024-06-10T06:13:20Z

// A small HTTP server on 127.0.0.1 that answers /config with `handler`.
class TestServer {
 public:
  // The port is bound before the thread starts, so Url() is valid as soon as the constructor
  // returns. The handler runs on the server's side, not on the test's thread, which is why
  // requests is atomic; it is counted before the handler answers.
  explicit TestServer(std::function<void(const httplib::Request&, httplib::Response&)> handler) {
    _server.Get("/config", [this, handler](const httplib::Request& req, httplib::Response& res) {
      ++requests;
      handler(req, res);
    });
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
  }
  ~TestServer() {
    // stop makes listen_after_bind return, which lets join finish; a thread still joinable at its
    // destruction would end the program.
    _server.stop();
    _thread.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/config"; }
  std::atomic<int> requests{0};

 private:
  httplib::Server _server;
  int _port = 0;
  std::thread _thread;
};

// One answer with every key the tests apply. The booleans use different spellings, and one is
// empty; 7.5 and 6.5 lie exactly between two integers, so they show the rounding rule: 8 and 6.
constexpr char kAllKeys[] = R"({
  "admob_banner_id_android": "B", "admob_interstitial_id_android": "I", "admob_reward_id_android": "R",
  "use_padding_banner_android": "ON", "padding_banner_x_value_android": "7.5",
  "padding_banner_y_value_android": "6.5", "game_over_count_show_rate_android": "12",
  "enable_ads_android": "No", "enable_reward_ads_android": ""})";

// Gives each test an empty in-memory store, a fixed clock and a folder for its source file. The
// clock reads now_ through this, so a test moves time by adding milliseconds to now_, and the
// state is reset in TearDown before the fixture's members go.
class RemoteConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::PlayerPrefs::UseMemory();
    RC::Reset();
    // Tests that call Reset and depend on the time set the clock again afterwards.
    RC::SetClock([this] { return now_.load(); });
  }
  void TearDown() override {
    RC::Reset();
    platform::sdk::ServicesConfig::Set({});
    std::filesystem::remove(file_);
  }
  void UseAddress(const std::string& address, double timeout = 5) {
    platform::sdk::ServicesConfig config;
    config.remoteConfigAddress = address;
    config.remoteConfigTimeoutSeconds = timeout;
    platform::sdk::ServicesConfig::Set(config);
  }
  void UseFile(const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // address points to it.
    std::ofstream(file_) << text;
    UseAddress(file_.string());
  }
  // Runs the initialisation, then frames until the fetch's completion was handled.
  void Start(RemoteConfigService& service) {
    // Each delivery is appended, so the size of delivered_ counts the callbacks over all services
    // started in one test.
    service.SetUpdateAdsDataCallback([this](const AdConfigurationData& data) { delivered_.push_back(data); });
    init_ = host_->StartCoroutine(service.Initialize());
    ASSERT_TRUE(init_.IsDone()) << "available dependencies: done in the frame it started";
    // Any line containing "Fetch " ends the wait, success or failure. A second Start in the same
    // test therefore needs log_.Clear() first, or the earlier line would satisfy it at once. A
    // failed ASSERT here leaves only Start, not the test that called it.
    ASSERT_TRUE(testwait::Until([&] { return log_.Contains("Fetch "); }, 5.0, &engine_));
  }

  // Members are initialised in this order: host_ is created by engine_, and file_ is built from
  // the path of folder_, so neither pair may be swapped.
  platform::Engine engine_;
  platform::GameObject* host_ = engine_.CreateObject("host");
  platform::Coroutine init_;
  platform::LogCapture log_;
  std::vector<AdConfigurationData> delivered_;
  std::atomic<std::int64_t> now_{kNow};
  // A folder of this test's own: ctest runs the tests of this file side by side.
  testsupport::TempFolder folder_;
  std::filesystem::path file_ = folder_.path() / "remote_config.json";
};

TEST_F(RemoteConfigTest, FetchedValuesReachTheAdsCallbackAndThePreferenceStore) {
  UseFile(kAllKeys);
  RemoteConfigService service;
  Start(service);
  EXPECT_TRUE(log_.Contains("Fetch completed successfully!"));
  EXPECT_TRUE(service.IsFetchDataCompleted());
  ASSERT_EQ(delivered_.size(), 1u);
  EXPECT_EQ(delivered_[0].Admob_Banner_AUID, "B");
  EXPECT_EQ(delivered_[0].Admob_Interstitial_AUID, "I");
  EXPECT_EQ(delivered_[0].Admob_Rewarded_AUID, "R");
  EXPECT_EQ(service.GetAdConfigurationData()->Admob_Rewarded_AUID, "R");

  using platform::PlayerPrefs::GetInt;
  // The default of -1 is no value the answer can lead to here, so it tells a preference that was
  // never written from one written as 0. The remote keys end in _android, the stored ones do not.
  EXPECT_EQ(GetInt("use_padding_banner", -1), 1);
  EXPECT_EQ(GetInt("padding_banner_x_value", -1), 8) << "7.5 rounds to even";
  // The stored key has a capital Y, while the remote key has a small one.
  EXPECT_EQ(GetInt("padding_banner_Y_value", -1), 6) << "6.5 rounds to even";
  EXPECT_EQ(GetInt("game_over_count_show_rate", -1), 12);
  EXPECT_EQ(GetInt("enable_ads", -1), 0);
  // The empty text reads as false and is stored as 0; it is not treated as a missing value.
  EXPECT_EQ(GetInt("enable_reward_ads", -1), 0);
}

TEST(RemoteConfigValueTest, BooleansAndNumbersReadAsTheSdkReadsThem) {
  // Case does not matter and empty text is false, but surrounding space and other numbers are
  // errors, not false.
  for (const char* yes : {"1", "true", "TRUE", "t", "yes", "Y", "on", "ON"}) EXPECT_TRUE(RC::ConfigValue(yes).BooleanValue()) << yes;
  for (const char* no : {"0", "false", "F", "no", "No", "n", "off", ""}) EXPECT_FALSE(RC::ConfigValue(no).BooleanValue()) << no;
  for (const char* bad : {"maybe", " 1", "2"}) EXPECT_THROW(RC::ConfigValue(bad).BooleanValue(), std::invalid_argument) << bad;
  EXPECT_EQ(RC::ConfigValue("7.5").DoubleValue(), 7.5);
  EXPECT_EQ(RC::ConfigValue("-3").DoubleValue(), -3.0);
  EXPECT_EQ(RC::ConfigValue("1e2").DoubleValue(), 100.0);
  // strtod alone would take " 1", "0x10", "inf" and "nan", and would stop at the comma in "1,5"
  // after reading 1; DoubleValue has to refuse them all. Unlike for booleans, empty text is an
  // error here.
  for (const char* bad : {"", "abc", " 1", "0x10", "inf", "nan", "1,5"}) {
    EXPECT_THROW(RC::ConfigValue(bad).DoubleValue(), std::invalid_argument) << bad;
  }
}

TEST_F(RemoteConfigTest, EmptyIdentifiersAreDeliveredAsEmptyText) {
  UseFile(R"({"use_padding_banner_android":"0","padding_banner_x_value_android":"1",
             "padding_banner_y_value_android":"2","game_over_count_show_rate_android":"3",
             "enable_ads_android":"1","enable_reward_ads_android":"1",
             "admob_banner_id_android":"","admob_interstitial_id_android":"","admob_reward_id_android":""})");
  RemoteConfigService service;
  Start(service);
  ASSERT_EQ(delivered_.size(), 1u);
  for (const auto* id : {&delivered_[0].Admob_Banner_AUID, &delivered_[0].Admob_Interstitial_AUID,
                         &delivered_[0].Admob_Rewarded_AUID}) {
    // Compared with an optional that holds empty text, so an identifier without any value would
    // fail.
    EXPECT_EQ(*id, std::optional<std::string>(""));
  }
}

TEST_F(RemoteConfigTest, AValueThatDoesNotReadEndsTheApplicationAtItsStep) {
  // There is no padding_banner_y_value_android. Its step fails before any of the three banner
  // values is stored, and the valid values after it are not reached.
  UseFile(R"({"use_padding_banner_android":"1","padding_banner_x_value_android":"9",
             "game_over_count_show_rate_android":"3","enable_ads_android":"1","enable_reward_ads_android":"1"})");
  RemoteConfigService first;
  Start(first);
  EXPECT_EQ(delivered_.size(), 1u) << "the callback came before the failing step";
  // Tells that the fetch succeeded, not that its values could all be applied.
  EXPECT_TRUE(first.IsFetchDataCompleted());
  EXPECT_FALSE(platform::PlayerPrefs::HasKey("use_padding_banner")) << "all three banner values or none";
  EXPECT_FALSE(platform::PlayerPrefs::HasKey("padding_banner_x_value"));
  EXPECT_FALSE(platform::PlayerPrefs::HasKey("game_over_count_show_rate"));
  EXPECT_TRUE(log_.Contains("could not all be applied"));

  RC::Reset();
  RC::SetClock([this] { return now_.load(); });
  platform::PlayerPrefs::UseMemory();  // no cache
  // Here only the last value is bad, so the steps before it keep what they wrote: there is no
  // rollback across steps.
  UseFile(R"({"use_padding_banner_android":"1","padding_banner_x_value_android":"9",
             "padding_banner_y_value_android":"4","game_over_count_show_rate_android":"3",
             "enable_ads_android":"yes","enable_reward_ads_android":"maybe"})");
  log_.Clear();
  RemoteConfigService second;
  Start(second);
  using platform::PlayerPrefs::GetInt;
  EXPECT_EQ(GetInt("padding_banner_x_value", -1), 9);
  EXPECT_EQ(GetInt("game_over_count_show_rate", -1), 3);
  EXPECT_EQ(GetInt("enable_ads", -1), 1) << "written before the bad value";
  EXPECT_EQ(GetInt("enable_reward_ads", -1), -1);
}

// Start is not used, since it waits for a "Fetch " line and this run must not log one.
TEST_F(RemoteConfigTest, OfflineTheDependenciesStayMissingAndNothingIsFetched) {
  UseAddress("");
  platform::PlayerPrefs::SetInt("padding_banner_x_value", 3);
  RemoteConfigService service;
  auto init = host_->StartCoroutine(service.Initialize());
  ASSERT_TRUE(testwait::Until([&] { return init.IsDone(); }, 5.0, &engine_));
  EXPECT_TRUE(log_.Contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
  // A few more frames, so that a fetch begun by mistake would have the chance to show itself
  // before its absence is checked.
  engine_.Run(3);
  EXPECT_FALSE(log_.Contains("Fetch "));
  EXPECT_FALSE(service.IsFetchDataCompleted());
  EXPECT_EQ(service.GetAdConfigurationData(), nullptr);
  // The value stored before the start survives, so the game keeps its earlier settings when
  // offline.
  EXPECT_EQ(platform::PlayerPrefs::GetInt("padding_banner_x_value", -1), 3);
}

TEST_F(RemoteConfigTest, AThrottlingServerIsNotAskedAgainUntilItsRetryAfterHasPassed) {
  TestServer server([](const httplib::Request&, httplib::Response& res) {
    res.status = 429;
    res.set_header("Retry-After", "120");
  });
  UseAddress(server.Url());
  platform::PlayerPrefs::SetInt("enable_ads", 1);
  RemoteConfigService service;
  Start(service);
  EXPECT_TRUE(log_.Contains("Fetch encountered an error."));
  // The clock stands at 06:13:20, and 120 seconds more give 06:15:20.
  EXPECT_TRUE(log_.Contains("Fetch throttled until 2024-06-10T06:15:20Z"));
  EXPECT_FALSE(service.IsFetchDataCompleted());
  // The one entry is the enable_ads set above; the throttle is not kept among the preferences
  // either.
  EXPECT_EQ(platform::PlayerPrefs::Store().values().size(), 1u) << "nothing applied";

  log_.Clear();
  service.FetchData();
  ASSERT_TRUE(testwait::Until([&] { return log_.Contains("Fetch throttled until"); }, 5.0, &engine_));
  EXPECT_EQ(server.requests, 1) << "still throttled: not asked";

  // 121 seconds on, one past the wait. The server is asked again and answers 429 again, so the
  // same log line ends the next wait, but the request count is now 2.
  now_ += 121 * 1000;
  log_.Clear();
  service.FetchData();
  ASSERT_TRUE(testwait::Until([&] { return log_.Contains("Fetch throttled until"); }, 5.0, &engine_));
  EXPECT_EQ(server.requests, 2);
  // The arguments are the header, the present time and the fallback, both in milliseconds. A date
  // is absolute and ignores the present time; text that is neither seconds nor a date gives the
  // fallback, here 99.
  EXPECT_EQ(RC::RetryAfterEndMs("Wed, 21 Oct 2015 07:28:00 GMT", 0, -1), 1445412480000);
  EXPECT_EQ(RC::RetryAfterEndMs("soon", 5, 99), 99);
}

TEST(RemoteConfigRetryAfter, TakesSecondsOrAnHttpDateAndFallsBackOnAnythingElse) {
  // Every case runs with the present at 1000 and -1 as fallback. Seconds count from the present,
  // 1000 + 120000 = 121000, while the date five seconds into 1970 is 5000 whatever the present.
  // The leap second 23:59:60 equals 00:00:00 on 1 March 2016.
  const struct {
    const char* header;
    std::int64_t endMs;
  } cases[] = {
      {"120", 1000 + 120 * 1000},
      {"Thu, 01 Jan 1970 00:00:05 GMT", 5000},
      {"Mon, 29 Feb 2016 23:59:60 GMT", 1456790400000},  // a leap day, a leap second
      {"Wed, 21 Okt 2015 07:28:00 GMT", -1},             // not an English month
      {"Wed, 21 ctN 2015 07:28:00 GMT", -1},             // letters across two month names
      {"Wed, 21 Oct 2015 25:28:00 GMT", -1},
      {"Wed, 32 Oct 2015 07:28:00 GMT", -1},
      {"Wed, 21 Oct 2015", -1},
      {"", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(RC::RetryAfterEndMs(c.header, 1000, -1), c.endMs) << c.header;
}

TEST_F(RemoteConfigTest, AFetchThatTimesOutFailsAndAppliesNothing) {
  TestServer server([](const httplib::Request&, httplib::Response& res) {
    // Sleeps 0.8 s against a timeout of 0.2 s. The body is a good answer, so only the timeout can
    // be the cause of the failure.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    res.set_content(kAllKeys, "application/json");
  });
  UseAddress(server.Url(), 0.2);
  RemoteConfigService service;
  Start(service);
  EXPECT_TRUE(log_.Contains("Fetch encountered an error."));
  EXPECT_TRUE(log_.Contains("Fetch failed for unknown reason"));
  EXPECT_TRUE(delivered_.empty());
  EXPECT_TRUE(platform::PlayerPrefs::Store().values().empty());
}

TEST_F(RemoteConfigTest, AnAnswerIsCachedInTheStoreForTwelveHours) {
  TestServer server([](const httplib::Request&, httplib::Response& res) { res.set_content(kAllKeys, "application/json"); });
  UseAddress(server.Url());
  {
    RemoteConfigService first;
    Start(first);
  }
  EXPECT_EQ(server.requests, 1);
  // The cache is a side file of the store's backend, apart from the preference values.
  EXPECT_TRUE(platform::PlayerPrefs::Store().backend().LoadSide(RC::kCacheFile, 1 << 20));
  EXPECT_FALSE(platform::PlayerPrefs::HasKey(RC::kCacheKey)) << "the cache is no preference";

  // The next start of the game, eleven hours later: the cache answers.
  RC::Reset();
  RC::SetClock([this] { return now_.load(); });
  now_ += 11LL * 3600 * 1000;
  // Removed so that finding 8 again proves the cached answer was applied, not merely left over
  // from the first start.
  platform::PlayerPrefs::DeleteKey("padding_banner_x_value");
  log_.Clear();
  {
    RemoteConfigService second;
    Start(second);
    EXPECT_TRUE(second.IsFetchDataCompleted());
  }
  EXPECT_EQ(server.requests, 1);
  EXPECT_EQ(platform::PlayerPrefs::GetInt("padding_banner_x_value", -1), 8);

  RC::Reset();
  RC::SetClock([this] { return now_.load(); });
  // Added to the eleven hours above, this makes thirteen since the fetch, past the twelve the
  // cache is good for.
  now_ += 2LL * 3600 * 1000;
  log_.Clear();
  RemoteConfigService third;
  Start(third);
  EXPECT_EQ(server.requests, 2) << "thirteen hours on, the server is asked again";
}

// A hostile server's answer of the largest size allowed: the cache goes to its own file,
// and the preference file, saved three times while the values apply, stays small.
TEST_F(RemoteConfigTest, TheCacheHasAFileOfItsOwnAndThePreferenceFileStaysSmall) {
  std::string big = R"({"admob_reward_id_android":")";
  // Each round adds two bytes, a backslash and a quote: 2 * (524288 - 256) = 1048064. That leaves
  // 512 bytes below the cap of 1048576 for the keys around it, which the ASSERT below confirms.
  for (std::size_t i = 0; i < (std::size_t{1} << 20) / 2 - 256; ++i) big += "\\\"";  // quotes, each sent as \"
  big += R"(", "padding_banner_x_value_android":"1","padding_banner_y_value_android":"1",
             "use_padding_banner_android":"1","game_over_count_show_rate_android":"1",
             "enable_ads_android":"1","enable_reward_ads_android":"1"})";
  ASSERT_LE(big.size(), std::size_t{1} << 20);
  TestServer server([&](const httplib::Request&, httplib::Response& res) { res.set_content(big, "application/json"); });
  UseAddress(server.Url());
  const auto prefsFile = folder_.path() / "prefs.json";
  // A store on disk in place of the fixture's memory store, since the sizes of the real files are
  // what is measured.
  platform::PlayerPrefs::Use(std::make_shared<platform::PrefsStore>(std::make_shared<platform::FilePrefsBackend>(prefsFile)));
  {
    RemoteConfigService service;
    Start(service);
    EXPECT_TRUE(service.IsFetchDataCompleted());
  }
  EXPECT_LT(std::filesystem::file_size(prefsFile), 4096u);
  // The file holds the fetch time, a line break and the answer; the 32 bytes leave room for the 13
  // digits and the break.
  EXPECT_LE(std::filesystem::file_size(folder_.path() / RC::kCacheFile), (std::size_t{1} << 20) + 32);

  // The next start answers from that file.
  RC::Reset();
  RC::SetClock([this] { return now_.load(); });
  // A new store object on the same path, so nothing can be served from the memory of the first
  // one.
  platform::PlayerPrefs::Use(std::make_shared<platform::PrefsStore>(std::make_shared<platform::FilePrefsBackend>(prefsFile)));
  log_.Clear();
  RemoteConfigService again;
  Start(again);
  EXPECT_TRUE(again.IsFetchDataCompleted());
  EXPECT_EQ(server.requests, 1);
  // Unbinds the global store from prefsFile, which lies in this test's own folder.
  platform::PlayerPrefs::UseMemory();
}

// A file source has the network's cap: a larger file is an error, not an answer.
TEST_F(RemoteConfigTest, AFileSourceLargerThanAnAnswerMayBeFails) {
  // The padding alone is one byte over the cap. The text is valid JSON with a good enable_ads
  // value, so the size is the only reason to refuse it.
  std::string big = R"({"enable_ads_android":"1","pad":")" + std::string((std::size_t{1} << 20) + 1, 'x') + R"("})";
  UseFile(big);
  RemoteConfigService service;
  Start(service);
  EXPECT_TRUE(log_.Contains("Fetch failed for unknown reason"));
  EXPECT_FALSE(service.IsFetchDataCompleted());
  EXPECT_FALSE(platform::PlayerPrefs::HasKey("enable_ads"));
}

// Earlier versions kept the cache in the preferences: it serves once more from there,
// moves to its file, and leaves the preferences.
TEST_F(RemoteConfigTest, ACacheKeptInThePreferencesMovesToItsFile) {
  UseAddress("http://127.0.0.1:9/config");  // nothing answers there: only the cache can
  platform::PlayerPrefs::SetString(RC::kCacheKey, kAllKeys);
  // One second old and thus well within the twelve hours; the time is kept as decimal text in
  // milliseconds.
  platform::PlayerPrefs::SetString(RC::kCacheTimeKey, std::to_string(kNow - 1000));
  RemoteConfigService service;
  Start(service);
  EXPECT_TRUE(log_.Contains("Fetch completed successfully!"));
  EXPECT_EQ(platform::PlayerPrefs::GetInt("padding_banner_x_value", -1), 8);
  EXPECT_FALSE(platform::PlayerPrefs::HasKey(RC::kCacheKey));
  EXPECT_FALSE(platform::PlayerPrefs::HasKey(RC::kCacheTimeKey));
  EXPECT_TRUE(platform::PlayerPrefs::Store().backend().LoadSide(RC::kCacheFile, 1 << 20));
}

// A cache time no fetch of this machine can have made is no cache: the server is asked.
TEST_F(RemoteConfigTest, AnImpossibleCacheTimeIsNoCache) {
  TestServer server([](const httplib::Request&, httplib::Response& res) { res.set_content(kAllKeys, "application/json"); });
  UseAddress(server.Url());
  int expected = 0;
  // The smallest 64-bit value would overflow if simply subtracted from the present, -1 lies before
  // 1970, and the last is an hour in the future, where a plain age check would see a negative age
  // and take it as fresh.
  for (const std::string& at : {std::to_string(INT64_MIN), std::string("-1"), std::to_string(kNow + 3600 * 1000)}) {
    RC::Reset();
    RC::SetClock([this] { return now_.load(); });
    // Writes the cache in its own format: the time in milliseconds, a line break, then the answer.
    // The new memory store also drops the cache left by the previous round.
    platform::PlayerPrefs::UseMemory()->backend().SaveSide(RC::kCacheFile, at + "\n" + kAllKeys);
    log_.Clear();
    RemoteConfigService service;
    Start(service);
    // Exactly one more request each round shows that the planted cache was not used.
    EXPECT_EQ(server.requests, ++expected) << at;
  }
}

// An answer that arrives once the stand-in was shut down (the program exits) does
// nothing: no cache is written, nothing reaches the service.
class HeldHttp : public platform::Http {
 public:
  void Get(platform::HttpRequest, std::function<void(platform::HttpResponse)> done) override {
    std::lock_guard lock(mutex);
    held.push_back(std::move(done));
  }
  std::mutex mutex;
  std::vector<std::function<void(platform::HttpResponse)>> held;
};

TEST_F(RemoteConfigTest, AnAnswerAfterShutdownIsDropped) {
  auto http = std::make_shared<HeldHttp>();
  // The client is process-wide; the previous one is kept to be put back at the end.
  auto previous = platform::SetHttp(http);
  UseAddress("http://127.0.0.1:9/config");
  {
    RemoteConfigService service;
    service.SetUpdateAdsDataCallback([this](const AdConfigurationData& data) { delivered_.push_back(data); });
    host_->StartCoroutine(service.Initialize());
    // Initialize reaches the client in the frame it started, so the request is already held before
    // the shutdown.
    ASSERT_EQ(http->held.size(), 1u);
    RC::Shutdown();
    platform::HttpResponse answer;
    answer.status = 200;
    // A good answer with status 200, so nothing but the shutdown can explain why it is dropped.
    answer.body = kAllKeys;
    std::thread late([&] { http->held[0](answer); });
    // Joined before the frames run, so anything the late answer had queued for the engine would
    // show up in them.
    late.join();
    engine_.Run(3);
  }
  EXPECT_FALSE(platform::PlayerPrefs::Store().backend().LoadSide(RC::kCacheFile, 1 << 20));
  EXPECT_FALSE(log_.Contains("Fetch "));
  EXPECT_TRUE(delivered_.empty());
  // The recorded state has to stay untouched too, not only the cache and the service.
  EXPECT_NE(RC::Info().lastFetchStatus, RC::LastFetchStatus::Success);
  platform::SetHttp(previous);
}

// A fetch that ends cancelled or still pending, or never ends: each says so (or says
// nothing), applies nothing, and the service is not done.
TEST_F(RemoteConfigTest, AFetchThatIsCancelledPendingOrNeverEndsAppliesNothing) {
  const struct {
    const char* outcome;
    const char* logged;
  } cases[] = {{"canceled", "Fetch canceled."}, {"pending", "Latest Fetch call still pending."}, {"never", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outcome);
    platform::sdk::ServicesConfig config;
    config.remoteConfigAddress = "http://127.0.0.1:9/config";
    // The outcome is forced through the configuration, so no server has to be there to produce it.
    config.remoteConfigOutcome = c.outcome;
    platform::sdk::ServicesConfig::Set(config);
    RC::Reset();
    log_.Clear();
    RemoteConfigService service;
    service.SetUpdateAdsDataCallback([this](const AdConfigurationData& data) { delivered_.push_back(data); });
    auto init = host_->StartCoroutine(service.Initialize());
    EXPECT_TRUE(init.IsDone()) << "the initialisation does not wait for the fetch";
    if (c.logged) {
      ASSERT_TRUE(testwait::Until([&] { return log_.Contains(c.logged); }, 5.0, &engine_));
    } else {
      // With no line to wait for, frames run for 0.2 s and the log must still be silent.
      testwait::For(0.2, &engine_);
      EXPECT_FALSE(log_.Contains("Fetch "));
    }
    EXPECT_FALSE(service.IsFetchDataCompleted());
    EXPECT_TRUE(delivered_.empty());
    EXPECT_TRUE(platform::PlayerPrefs::Store().values().empty());
  }
}

// A server's throttle holds across a restart (but never more than a day), and a failed
// fetch logs its own reason beside the fixed lines.
TEST_F(RemoteConfigTest, AThrottleOutlivesARestartAndAFailureSaysWhy) {
  TestServer server([](const httplib::Request&, httplib::Response& res) {
    res.status = 429;
    res.set_header("Retry-After", "600");
  });
  UseAddress(server.Url());
  {
    RemoteConfigService first;
    Start(first);
  }
  EXPECT_TRUE(log_.Contains("Remote configuration: the server asked to wait"));
  // The throttle is kept in a side file of the store, which Reset leaves alone; the second service
  // reads it from there.
  RC::Reset();  // the next start of the game
  RC::SetClock([this] { return now_.load(); });
  log_.Clear();
  {
    RemoteConfigService second;
    Start(second);
  }
  EXPECT_EQ(server.requests, 1) << "not asked before its wait is over";
  // 06:13:20 plus 600 seconds. The end of the wait is unchanged, since no new request was made.
  EXPECT_TRUE(log_.Contains("Fetch throttled until 2024-06-10T06:23:20Z"));

  // Plants a wait that ends two days from now, twice the longest that is accepted, so the third
  // start ignores it and asks. The server throttles again, which still logs the line Start waits
  // for.
  platform::PlayerPrefs::Store().backend().SaveSide(RC::kThrottleFile, std::to_string(kNow + 2LL * 86400 * 1000));
  RC::Reset();
  RC::SetClock([this] { return now_.load(); });
  log_.Clear();
  RemoteConfigService third;
  Start(third);
  EXPECT_EQ(server.requests, 2) << "a wait of more than a day is not believed";
}

}  // namespace
