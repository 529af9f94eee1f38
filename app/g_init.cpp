// The service start-up sequence. Every step is guarded: a step that fails (or hangs)
// is logged and start-up goes on, so the game reaches the gameplay screen with that
// service's defaults instead of stopping on the first scene without a word.
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "ads/ads_service.h"
#include "app/fabric_crashlytic_service.h"
#include "app/g.h"
#include "audio/audio_player.h"
#include "levels/data_service.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

// Runs the sequence `make` returns to its end, forwarding what it waits for. An error
// from making or running it, or a run longer than G::kStepTimeLimitSeconds of real
// time, is logged and ends the step.
platform::Routine Guarded(const char* step, std::function<platform::Routine()> make) {
  platform::Routine inner;
  try {
    inner = make();
  } catch (const std::exception& e) {
    platform::Log::Error(std::string("start-up: ") + step + " failed (" + e.what() + "); going on without it");
    co_return;
  }
  const double started = platform::Time::realtimeSinceStartup();
  for (;;) {
    bool running = false;
    try {
      running = inner.MoveNext();
    } catch (const std::exception& e) {
      platform::Log::Error(std::string("start-up: ") + step + " failed (" + e.what() + "); going on with its defaults");
      co_return;
    }
    if (!running) co_return;
    if (platform::Time::realtimeSinceStartup() - started > G::kStepTimeLimitSeconds) {
      platform::Log::Error(std::string("start-up: ") + step + " did not finish in " +
                           std::to_string(static_cast<int>(G::kStepTimeLimitSeconds)) +
                           " s; going on with its defaults");
      co_return;
    }
    co_yield inner.Current();
  }
}

}  // namespace

platform::Routine G::Init() {
  co_yield Guarded("level loader", [] {
    auto service = std::make_shared<Data::DataService>();
    SetDataService(service);
    return service->Init();
  });
  co_yield Guarded("crash reporting", [] {
    auto service = std::make_shared<Framework::Service::FabricCrashlyticService>();
    SetCrashReportingService(service);
    return service->Initialize();
  });
  co_yield Guarded("audio player", [] {
    platform::GameObject* object = platform::Engine::Current().CreateObject("AudioPlayer");
    auto* player = object->AddComponent<::AudioPlayer>();
    SetAudioPlayer(player);
    player->Init();
    return platform::EmptyRoutine();
  });
  co_yield Guarded("ads service", [] {
    auto service = std::make_shared<Framework::Service::Ads::AdsService>();
    SetAdsService(service);
    return service->Initialize();
  });
  co_yield platform::WaitForEndOfFrame{};
}
