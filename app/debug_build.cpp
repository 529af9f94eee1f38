/*
 * Runs start-up as two coroutines that meet at _isGameReady. Awake starts the one that brings up
 * services, audio and haptics; Start launches the one that waits for the flag, then sets up
 * analytics and ads and requests the gameplay scene. A standard exception from the services task
 * is logged and start-up goes on, which is why later steps ask G whether the audio player and ads
 * service exist.
 */
#include "app/debug_build.h"

#include <cstdio>
#include <ctime>

#include "ads/ads_reward_helper.h"
#include "ads/i_ads_service.h"
#include "analytics/tracking_manager.h"
#include "app/constants.h"
#include "app/fabric_crashlytic_service.h"
#include "app/g.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/prefs.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/sdk/facebook.h"
#include "platform/sdk/game_analytics.h"
#include "platform/sdk/haptics.h"
#include "screens/framework/scene_manager.h"
#include "util/task.h"

namespace Entrances {

using Framework::Service::Ads::AdsRewardHelper;
using Utils::TrackingManager;
using Handler = Framework::Interface::Ads::AdEventHandler;

std::string DebugBuild::Today() {
  const std::time_t now = std::time(nullptr);
  // Main thread only, so the shared result of localtime is safe here.
  const std::tm* local = std::localtime(&now);
  // kJoinDateFormat by hand: the web build's strftime is a large piece of script.
  char text[40] = "";
  // tm_year counts from 1900 and tm_mon from 0, so 124, 1, 1 gives "20240201". If localtime fails,
  // the text stays empty.
  if (local) std::snprintf(text, sizeof text, "%04d%02d%02d", local->tm_year + 1900, local->tm_mon + 1, local->tm_mday);
  return text;
}

void DebugBuild::Awake() {
  platform::Engine& engine = gameObject().engine();
  platform::Facebook::Init();

  platform::GameObject* crashlytic = engine.CreateObject("Crashlytic");
  crashlytic->AddComponent<Framework::Service::CrashlyticsInitializer>();
  engine.DontDestroyOnLoad(crashlytic);

  platform::GameObject* rewards = engine.CreateObject(AdsRewardHelper::ObjectName);
  rewards->AddComponent<AdsRewardHelper>();
  // The object may already be destroyed once its component has been added; a live one must be
  // kept, or the clear-all scene change would take it away.
  if (!rewards->IsDestroyed()) engine.DontDestroyOnLoad(rewards);

  ZZ::SceneManager::SetShieldColor({0.0f, 0.0f, 0.0f, 0.6f});
  ZZ::SceneManager::SetSceneFadeTime(0.25f);
  ZZ::SceneManager::SetSceneAnimationTime(0.25f);
  ZZ::SceneManager::AddAudioListener();
  ZZ::SceneManager::SetLoadingSceneName(C::Scenes::Loading);
  platform::Application::SetTargetFrameRate(60);
  platform::QualitySettings::SetVSyncCount(0);  // the frame-rate target governs
  platform::Screen::SetSleepTimeout(platform::Screen::kNeverSleep);
  platform::Input::SetMultiTouchEnabled(true);

  StartCoroutine(initAllServices());
}

void DebugBuild::Start() {
  // Written when the key is absent, so later launches keep the first date. Saving at once keeps it
  // if the process dies early.
  if (!platform::PlayerPrefs::HasKey(C::PlayerPrefKeys::JoinDate)) {
    platform::PlayerPrefs::SetString(C::PlayerPrefKeys::JoinDate, Today());
    platform::PlayerPrefs::Save();
  }
  StartCoroutine(openFirstScene());
}

platform::Routine DebugBuild::initAllServices() {
  auto task = ZTask::TaskExtensions::StartTask<bool>(*this, G::Init());
  co_yield task->coroutine;
  // A failed task carries its exception in e; rethrowing it is how the message is obtained for the
  // log.
  if (task->e) {
    try {
      std::rethrow_exception(task->e);
    } catch (const std::exception& e) {
      platform::Log::Error(std::string("start-up: the services sequence stopped: ") + e.what());
    }
  }
  co_yield platform::WaitForEndOfFrame{};
  platform::GameAnalytics::Initialize();
  if (G::HasAudioPlayer()) {
    G::AudioPlayer().Ready(_superData.AudioData.Audios, _superData.AudioData.RegularAudioIds);
  } else {
    platform::Log::Error("start-up: no audio player; the game plays silently");
  }
  // With nothing stored the default of 1 turns haptics on; a stored 0 turns them off.
  platform::Haptics::SetEnabled(platform::PlayerPrefs::GetInt(C::PlayerPrefKeys::IsTapticEnable, 1) > 0);
  // Set last, because openFirstScene reads the audio and haptics set-up as finished once this is
  // true. It is also reached after a logged services failure, so the game still opens.
  _isGameReady = true;
}

platform::Routine DebugBuild::openFirstScene() {
  while (!_isGameReady) co_yield platform::WaitForEndOfFrame{};
  // Once per process: a second game in the same process (tests) keeps the first.
  if (!TrackingManager::IsInitialized()) TrackingManager::Init();
  // Comes after Init, since the handlers raise an error before it, and ahead of the preload, so
  // they are in place when ads begin to load.
  registerAdEvents();
  preLoadAds();
  _sceneRequestedFrame = platform::Time::frameCount();
  // Must stay the last step: the clear-all command ends this object and the coroutine's scene with
  // it.
  ZZ::SceneManager::Scene(C::Scenes::Tessary, true, nullptr);
}

void DebugBuild::registerAdEvents() {
  if (!G::HasAdsService()) return;
  auto& ads = G::AdsService();
  // Leaving the app from a banner or interstitial is what gets reported as a click on it.
  ads.AddBannerLeaveAppEvent(Handler::Of<&TrackingManager::TrackClickBannerAd>());
  ads.AddInterstitialCloseEvent(Handler::Of<&TrackingManager::TrackCloseInterstitial>());
  ads.AddInterstitialShowingEvent(Handler::Of<&TrackingManager::TrackShowInterstitial>());
  ads.AddInterstitialLeaveAppEvent(Handler::Of<&TrackingManager::TrackClickInterstitialAd>());
  ads.AddRewardedAdReceivedRewardEvent(Handler::Of<&TrackingManager::TrackCompleteRewardedAd>());
  ads.AddRewardedAdShowingEvent(Handler::Of<&TrackingManager::TrackShowRewardedAd>());
  ads.AddRewardedAdClosedEvent(Handler::Of<&TrackingManager::TrackCloseRewardedAd>());
}

void DebugBuild::preLoadAds() {
  if (!G::HasAdsService()) return;
  // The game shows no banners: nothing may load one.
  G::AdsService().SetAutoLoadAndShowBanner(false);
  // Called after automatic banners are switched off, so the preload starts with that setting in
  // force.
  G::AdsService().CheckAndPreLoadAds();
}

}  // namespace Entrances
