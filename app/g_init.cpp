// The service start-up sequence. Every step is guarded: a step that fails (or hangs)
// is logged and start-up goes on, so the game reaches the gameplay screen with that
// service's defaults instead of stopping on the first scene without a word.
#include <cstdio>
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
#include "remote_config/remote_config_service.h"

// Resumes the inner sequence by hand, so that an exception from any of its steps lands here and
// not in the sequence waiting on this one. What the inner sequence yields is passed on unchanged,
// so its waits are kept. The function object is taken by value because the coroutine's frame must
// own it across suspensions.
platform::Routine G::GuardedStep(const char* step, std::function<platform::Routine()> make, double timeLimitSeconds) {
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
    // The end is tested before the clock, so a sequence whose last step comes late still counts as
    // finished. With the limit at 30, one that yields every frame is given up on the first frame
    // after 30 s.
    if (!running) co_return;
    if (platform::Time::realtimeSinceStartup() - started > timeLimitSeconds) {
      char limit[32];
      std::snprintf(limit, sizeof limit, "%g", timeLimitSeconds);
      platform::Log::Error(std::string("start-up: ") + step + " did not finish in " + limit +
                           " s; going on with its defaults");
      co_return;
    }
    co_yield inner.Current();
  }
}

// The order matters for the last two services: the ads slot is filled before the remote
// configuration starts, whose callback passes its data there.
platform::Routine G::Init() {
  co_yield GuardedStep("level loader", [] {
    auto service = std::make_shared<Data::DataService>();
    // The slot is filled before the sequence runs. The local pointer goes when the lambda returns,
    // so the registry's share is what keeps the service alive meanwhile, and a step that fails
    // later still leaves the service in place.
    SetDataService(service);
    return service->Init();
  });
  co_yield GuardedStep("crash reporting", [] {
    auto service = std::make_shared<Framework::Service::FabricCrashlyticService>();
    SetCrashReportingService(service);
    return service->Initialize();
  });
  co_yield GuardedStep("audio player", [] {
    platform::GameObject* object = platform::Engine::Current().CreateObject("AudioPlayer");
    auto* player = object->AddComponent<::AudioPlayer>();
    SetAudioPlayer(player);
    player->Init();
    // Init has done its work by now; the empty routine only gives the step something to run.
    return platform::EmptyRoutine();
  });
  co_yield GuardedStep("ads service", [] {
    auto service = std::make_shared<Framework::Service::Ads::AdsService>();
    SetAdsService(service);
    return service->Initialize();
  });
  co_yield GuardedStep("remote configuration", [] {
    auto service = std::make_shared<Framework::Service::RemoteConfigService>();
    SetRemoteConfigService(service);
    // Every configuration fetched later reaches the ads service.
    service->SetUpdateAdsDataCallback([](const Framework::Model::Ads::AdConfigurationData& data) {
      // The getter throws on an empty slot, so the slot is checked at each call.
      if (HasAdsService()) AdsService().OnUpdateData(data);
    });
    return service->Initialize();
  });
  co_yield platform::WaitForEndOfFrame{};
}
