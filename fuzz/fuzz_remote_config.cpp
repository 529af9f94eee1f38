// Feeds arbitrary bytes to the remote configuration as the server's answer (a 200 with
// that body, a 429 with that Retry-After header, another status) or as the cached
// answer kept in the preference store, and runs the service's start-up fetch to its
// completion on the frame thread. Nothing may escape the service; the switches it
// stores are 0 or 1; the ad unit ids reach the ads callback as the answer gives them;
// the preference store still writes and reads back; and an answer that was taken is
// served from the cache the next time with the very same values.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/ad_configuration_data.h"
#include "app/constants.h"
#include "fuzz_input.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/prefs.h"
#include "platform/data/prefs_text.h"
#include "platform/net/http.h"
#include "platform/sdk/remote_config.h"
#include "platform/sdk/sdk_worker.h"
#include "platform/sdk/services_config.h"
#include "remote_config/remote_config_service.h"

namespace {

namespace RC = platform::Firebase::RemoteConfig;
namespace K = Framework::C;
using Framework::Model::Ads::AdConfigurationData;

void Check(bool promise) {
  if (!promise) __builtin_trap();
}

constexpr std::int64_t kNow = 1718000000000;  // 2024-06-10T06:13:20Z
std::atomic<int> g_fetchLines{0};             // "Fetch ..." lines logged

// Answers every request with one prepared response, on the SDK's worker.
class CannedHttp : public platform::Http {
 public:
  platform::HttpResponse response;
  void Get(platform::HttpRequest, std::function<void(platform::HttpResponse)> done) override {
    platform::sdk::PostToSdkWorker([r = response, done] { done(r); });
  }
};

const char* const kKeys[] = {K::Firebase_BannerIDKey,
                             K::Firebase_InterstitialIDKey,
                             K::Firebase_RewardedIDKey,
                             K::Firebase_Use_Padding_Banner_Key,
                             K::Firebase_Padding_Banner_X_Value_Key,
                             K::Firebase_Padding_Banner_Y_Value_Key,
                             K::FirebaseGameOverCountShowRateKey,
                             K::Firebase_EnableAdsKey,
                             K::Firebase_EnableRewardAdsKey};

// Text as a preference file can hold it: valid UTF-8 (the file is JSON), invalid bytes
// replaced as the store's writer replaces them.
std::string AsStoredText(const std::string& text) {
  const std::string json = nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return nlohmann::json::parse(json).get<std::string>();
}

std::vector<std::string> ActiveValues() {
  std::vector<std::string> out;
  for (const char* key : kKeys) out.push_back(RC::GetValue(key).StringValue());
  return out;
}

// One start-up fetch, run until its completion was handled on the frame thread.
std::vector<AdConfigurationData> StartUp() {
  std::vector<AdConfigurationData> delivered;
  platform::Engine engine;
  platform::GameObject* host = engine.CreateObject("host");
  {
    Framework::Service::RemoteConfigService service;
    service.SetUpdateAdsDataCallback([&delivered](const AdConfigurationData& d) { delivered.push_back(d); });
    const int before = g_fetchLines;
    host->StartCoroutine(service.Initialize());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (g_fetchLines == before) {
      Check(std::chrono::steady_clock::now() < end);
      engine.Tick(1.0f / 60);
      std::this_thread::yield();
    }
    engine.Tick(1.0f / 60);
  }
  return delivered;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::shared_ptr<CannedHttp> http = [] {
    platform::Log::SetSink([](platform::LogLevel, std::string_view line) {
      if (line.rfind("Fetch ", 0) == 0) ++g_fetchLines;
    });
    auto canned = std::make_shared<CannedHttp>();
    platform::SetHttp(canned);
    platform::sdk::ServicesConfig config;
    config.remoteConfigAddress = "http://config.invalid/config";
    platform::sdk::ServicesConfig::Set(config);
    return canned;
  }();
  fuzzing::FuzzInput in(data, size);
  const unsigned mode = in.Pick(4);
  const std::string text(reinterpret_cast<const char*>(data) + (size ? 1 : 0), size ? size - 1 : 0);

  platform::PlayerPrefs::UseMemory();
  RC::Reset();
  RC::SetClock([] { return kNow; });
  http->response = platform::HttpResponse{};
  switch (mode) {
    case 0:
      http->response.status = 200;
      http->response.body = text;
      break;
    case 1:
      http->response.status = 429;
      http->response.headers["retry-after"] = text;
      break;
    case 2:  // a cached answer, young enough to serve, as the preference file gives it back
      platform::PlayerPrefs::SetString(RC::kCacheKey, AsStoredText(text));
      platform::PlayerPrefs::SetString(RC::kCacheTimeKey, std::to_string(kNow - 1000));
      http->response.status = 500;
      break;
    default:
      http->response.status = static_cast<int>(in.Word());
      http->response.body = text;
      break;
  }

  const std::vector<AdConfigurationData> delivered = StartUp();
  const bool applied = RC::Info().lastFetchStatus == RC::LastFetchStatus::Success;
  Check(delivered.size() == (applied ? 1u : 0u));
  if (applied) {
    Check(delivered[0].Admob_Banner_AUID == RC::GetValue(K::Firebase_BannerIDKey).StringValue());
    Check(delivered[0].Admob_Rewarded_AUID == RC::GetValue(K::Firebase_RewardedIDKey).StringValue());
  }
  for (const char* key : {K::Use_Padding_Banner_Key, K::Enable_Ads_Key, K::Enable_Reward_Ads_Key}) {
    const int value = platform::PlayerPrefs::GetInt(key, 0);
    Check(value == 0 || value == 1);
  }
  const platform::PrefMap& stored = platform::PlayerPrefs::Shared()->values();
  Check(platform::PrefsText::Decode(platform::PrefsText::Encode(stored)) == stored);

  if (applied) {
    // The same values again, now from the cache the first answer left.
    const std::vector<std::string> first = ActiveValues();
    RC::Reset();
    RC::SetClock([] { return kNow + 60 * 1000; });
    http->response = platform::HttpResponse{};
    http->response.status = 503;
    StartUp();
    Check(RC::Info().lastFetchStatus == RC::LastFetchStatus::Success);
    Check(ActiveValues() == first);
  }
  return 0;
}
