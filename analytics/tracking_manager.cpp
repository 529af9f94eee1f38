/*
 * Turns what happens in the game into named events with parameters and sends them through one
 * TrackingHelper held in a process-wide State. Init chooses the back-ends and follows scene opens
 * and closes; it must run before the first event, because the helper raises until then. Ad events
 * may arrive on the network's thread, so the action, network and scene texts they use are kept in
 * State under a mutex. Small helpers derive parameter values such as ranges, and PlayerPrefs holds
 * the last session day and the mini-game start times.
 */
#include "analytics/tracking_manager.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "analytics/analytic_backends.h"
#include "app/constants.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/prefs.h"
#include "platform/sdk/services_config.h"
#include "screens/framework/controller.h"
#include "screens/framework/controller_supporter.h"
#include "screens/framework/scene_manager.h"
#include "util/float_text.h"

namespace Utils {
namespace {

using ZTracking::Parameters;
using EP = TrackingManager::EventParam;
using EN = TrackingManager::EventName;

// One instance lives for the whole process. Reset puts the fields back one by one, so a field
// added here has to be considered there too.
struct State {
  std::mutex mutex;  // guards the texts below; ad events read them on the network's thread
  std::string interstitialAction;
  std::string rewardedAdAction;
  std::string currentAdNetwork = "Unknown";
  std::string currentSceneName;  // the scene manager's, copied on the frame thread
  std::atomic<bool> isInitialized{false};
  std::unique_ptr<ZTracking::TrackingHelper> helper = std::make_unique<ZTracking::TrackingHelper>();
  // The engine that was current when the two scene handlers were added; null means not subscribed.
  // Reset compares it with the current engine before it uses the ids.
  platform::Engine* subscribedEngine = nullptr;
  platform::Event<ZZ::Controller*>::Id openId = 0, closeId = 0;
};

State& S() {
  // Created on first use, so tracking calls do not depend on the order in which globals of other
  // source files are built.
  static State state;
  return state;
}

// Reset replaces the helper and destroys the old one, so the reference is fetched again for each
// event and must not be kept.
ZTracking::TrackingHelper& Helper() { return *S().helper; }

// Takes a reference so that the text is read only once the lock is held; the returned copy is made
// before the lock is released. The mutex is not recursive, so this must not be called by code that
// already holds it.
std::string Locked(const std::string& text) {
  std::lock_guard lock(S().mutex);
  return text;
}

void Send(const char* name) { Helper().LogEvent(name); }
void Send(const char* name, const Parameters& parameters) { Helper().LogEvent(name, parameters); }

// Copies the scene manager's current scene for the ad events that report it.
void RememberScene(ZZ::Controller*) {
  // The name is fetched before locking, so the scene manager is never called with the mutex held.
  // The controller argument is unused, which lets the same function serve the open event, the
  // close event and the first copy in Init.
  const std::string name = ZZ::SceneManager::CurrentSceneName();
  std::lock_guard lock(S().mutex);
  S().currentSceneName = name;
}

float CpcOf(const char* key) { return platform::PlayerPrefs::GetFloat(key, TrackingManager::CPC::DEFAULT_CPC_VALUE); }

std::int32_t Today() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  // Packs the day as year * 10000 + month * 100 + day, so a later day is always a larger number:
  // the last day of a year ends in 1231, and the next day ends in 0101 but has a higher year.
  // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
  return (local->tm_year + 1900) * 10000 + (local->tm_mon + 1) * 100 + local->tm_mday;
}

// ParameterValue has no bool alternative, so flags are sent as 1 or 0.
std::int32_t BoolInt(bool b) { return b ? 1 : 0; }

}  // namespace

std::string TrackingManager::InterstitialAction() { return Locked(S().interstitialAction); }
// The action stays until it is replaced or Reset clears it. Set it before the ad is shown, because
// the show, close and click events each read it at the moment they are sent.
void TrackingManager::SetInterstitialAction(std::string action) {
  std::lock_guard lock(S().mutex);
  S().interstitialAction = std::move(action);
}
std::string TrackingManager::RewardedAdAction() { return Locked(S().rewardedAdAction); }
void TrackingManager::SetRewardedAdAction(std::string action) {
  std::lock_guard lock(S().mutex);
  S().rewardedAdAction = std::move(action);
}
bool TrackingManager::IsInitialized() { return S().isInitialized; }
std::string TrackingManager::CurrentAdNetwork() { return Locked(S().currentAdNetwork); }

// Runs once until Reset: on a second call the helper's list is already closed, so AddAnalytic
// raises Utils::InvalidOperationError before anything else changes.
void TrackingManager::Init() {
  State& s = S();
  if (platform::sdk::ServicesConfig::Current().analyticsConsole) {
    s.helper->AddAnalytic(std::make_shared<ZTracking::ConsoleLogAnalytic>());
  } else {
    s.helper->AddAnalytic(std::make_shared<ZTracking::FirebaseAnalytic>());
    s.helper->AddAnalytic(std::make_shared<ZTracking::FacebookAnalytic>());
  }
  // Without an engine the scene events are not followed, and the remembered scene name stays
  // empty, which is reported as "unknown".
  if (platform::Engine::HasCurrent() && !s.subscribedEngine) {
    s.subscribedEngine = &platform::Engine::Current();
    s.openId = ZZ::ControllerSupporter::OnOpen().Add([](ZZ::Controller* ctrl) {
      RememberScene(ctrl);
      onOpenScene(ctrl);
    });
    s.closeId = ZZ::ControllerSupporter::OnClose().Add(RememberScene);
    // A scene may already be open at this point and its open event past, so its name is copied
    // now.
    RememberScene(nullptr);
  }
  s.helper->Init();
  s.isInitialized = true;
}

void TrackingManager::Reset() {
  State& s = S();
  // The handlers are removed only while the engine they were added under is still current;
  // otherwise the ids are simply forgotten.
  if (s.subscribedEngine && platform::Engine::HasCurrent() && &platform::Engine::Current() == s.subscribedEngine) {
    ZZ::ControllerSupporter::OnOpen().Remove(s.openId);
    ZZ::ControllerSupporter::OnClose().Remove(s.closeId);
  }
  s.subscribedEngine = nullptr;
  // A helper that has run Init accepts no more back-ends, so a fresh one is needed before Init can
  // be called again.
  s.helper = std::make_unique<ZTracking::TrackingHelper>();
  s.isInitialized = false;
  std::lock_guard lock(s.mutex);
  s.interstitialAction.clear();
  s.rewardedAdAction.clear();
  s.currentAdNetwork = "Unknown";
  s.currentSceneName.clear();
}

// ---- Events ---------------------------------------------------------------------------

void TrackingManager::TrackTapButton(const std::string& btName) {
  Send(EN::BUTTON_TAP, buildParameters({{EP::BUTTON_ID, btName}}));
}

void TrackingManager::TrackOpenScreen(const std::string& scrName) {
  Send(EN::SCREEN_VIEW, buildParameters({{EP::SCREEN_ID, scrName}}));
}

void TrackingManager::TrackSessionStart(std::int32_t hour) {
  // isFirstSessionOfDay also stores the day, so the flag is 1 for the first call on a day and 0
  // for later ones. Asking for it elsewhere beforehand would use up that 1.
  Send(EN::SESSION_START_MAIN,
       buildParameters({{EP::FIRST_SS_OF_DAY, BoolInt(isFirstSessionOfDay())}, {EP::TIME_OF_DAY, hour}}));
}

void TrackingManager::TrackSessionEnd(std::int32_t durationInSeconds) {
  Send(EN::SESSION_END_MAIN, buildParameters({{EP::DURATION, durationInSeconds},
                                              {EP::DURATION_RANGE_MINUTES, getMinuteRange(durationInSeconds)}}));
}

void TrackingManager::TrackResourceSpend(const std::string& source, std::int32_t gold, std::int32_t silver) {
  // Both amounts are always sent, even when one of them is 0.
  Send(EN::RESOURCE_SPEND,
       buildParameters({{EP::TRIGGER_SOURCE, source}, {EP::AMOUNT_GOLD, gold}, {EP::AMOUNT_SILVER, silver}}));
}

void TrackingManager::TrackResourceEarn(const std::string& source, std::int32_t gold, std::int32_t silver) {
  Send(EN::RESOURCE_EARN,
       buildParameters({{EP::TRIGGER_SOURCE, source}, {EP::AMOUNT_GOLD, gold}, {EP::AMOUNT_SILVER, silver}}));
}

void TrackingManager::TrackDay1Return(std::int32_t durationInSeconds) {
  Send(EN::DAY_1_RETURN, buildParameters({{EP::DAY_0_TIME_SPEND, durationInSeconds}}));
}

void TrackingManager::TrackGameoverDetail(std::int32_t durationInSeconds, std::int32_t score, std::int32_t level,
                                          bool isBreakBestScore, bool isUseOMC) {
  // Durations and levels go out twice, as the exact number and as a range, so events can be
  // grouped without losing the detail.
  Send(EN::GAMEOVER_DETAIL, buildParameters({{EP::DURATION, durationInSeconds},
                                             {EP::DURATION_RANGE_MINUTES, getMinuteRange(durationInSeconds)},
                                             {EP::LEVEL, level},
                                             {EP::LEVEL_RANGE, getLevelRange(level)},
                                             {EP::SCORE, score},
                                             {EP::NEW_BESTSCORE_TRIGGER, BoolInt(isBreakBestScore)},
                                             {EP::USE_OMC, BoolInt(isUseOMC)}}));
}

void TrackingManager::TrackCrossPromoClick() { Send(EN::CROSS_PROMO_CLICK); }
void TrackingManager::TrackFinishTutorial() { Send(EN::TUTO_COMPLETE); }
void TrackingManager::TrackSendFeedbackSuccess() { Send(EN::SEND_FEEDBACK_SUCCESS); }
void TrackingManager::TrackSendFeedbackFail() { Send(EN::SEND_FEEDBACK_FAIL); }

void TrackingManager::TrackShowBanner() {
  Send(EN::SHOW_BANNER);
  Send(EN::SHOW_ADS);
}

void TrackingManager::TrackLoadBannerSuccess(const std::string& adNetwork) {
  Send(EN::LOAD_BANNER_SUCCESS, buildParameters({{EP::AD_NETWORK, getAdNetworkName(adNetwork)}}));
}
// The text is neither sent nor given to getAdNetworkName, so a failed load leaves the remembered
// network as it was. The other two load failures work the same way.
void TrackingManager::TrackLoadBannerFailed(const std::string&) { Send(EN::LOAD_BANNER_FAILED); }

void TrackingManager::TrackLoadInterstitialSuccess(const std::string& adNetwork) {
  Send(EN::LOAD_INTERSTITIAL_SUCCESS, buildParameters({{EP::AD_NETWORK, getAdNetworkName(adNetwork)}}));
}
void TrackingManager::TrackLoadInterstitialFailed(const std::string&) { Send(EN::LOAD_INTERSTITIAL_FAILED); }

void TrackingManager::TrackShowInterstitial(const std::string& adNetwork) {
  // Built once so that both events carry the same network and action, even if another thread
  // changes them between the two sends. SHOW_ADS is the event shared by banners, interstitials and
  // rewarded ads.
  const Parameters parameters =
      buildParameters({{EP::AD_NETWORK, getAdNetworkName(adNetwork)}, {EP::ACTION_NAME, InterstitialAction()}});
  Send(EN::SHOW_INTERSTITIAL, parameters);
  Send(EN::SHOW_ADS, parameters);
}

void TrackingManager::TrackCloseInterstitial(const std::string& adNetwork) {
  Send(EN::CLOSE_INTERSTITIAL,
       buildParameters({{EP::AD_NETWORK, getAdNetworkName(adNetwork)}, {EP::ACTION_NAME, InterstitialAction()}}));
}

void TrackingManager::TrackLoadRewardedAdSuccess(const std::string& adNetwork) {
  Send(EN::LOAD_REWARDED_AD_SUCCESS, buildParameters({{EP::AD_NETWORK, getAdNetworkName(adNetwork)}}));
}
void TrackingManager::TrackLoadRewardedAdFailed(const std::string&) { Send(EN::LOAD_REWARDED_AD_FAILED); }

void TrackingManager::TrackShowRewardedAd(const std::string& adNetwork) {
  const Parameters parameters =
      buildParameters({{EP::AD_NETWORK, getAdNetworkName(adNetwork)}, {EP::ACTION_NAME, RewardedAdAction()}});
  Send(EN::SHOW_REWARDED_AD, parameters);
  Send(EN::SHOW_ADS, parameters);
}

void TrackingManager::TrackCloseRewardedAd(const std::string& adNetwork) {
  Send(EN::CLOSE_REWARDED_AD,
       buildParameters({{EP::AD_NETWORK, getAdNetworkName(adNetwork)}, {EP::ACTION_NAME, RewardedAdAction()}}));
}

void TrackingManager::TrackClickBannerAd(const std::string& adNetwork) {
  // Reads the remembered scene name rather than asking the scene manager, since a click may be
  // reported on the network's thread. Each helper in this list takes and releases the mutex by
  // itself, so the calls do not block one another.
  Send(EN::CLICK_BANNER_AD, buildParameters({{EP::AD_NETWORK, getAdNetworkName(adNetwork)},
                                             {EP::SCREEN_NAME, convertScreenName(Locked(S().currentSceneName))},
                                             {EP::CPC_VALUE, CpcOf(CPC::CPC_VALUE_BANNER)}}));
}

void TrackingManager::TrackClickInterstitialAd(const std::string& adNetwork) {
  Send(EN::CLICK_INTERSTITIAL_AD, buildParameters({{EP::AD_NETWORK, getAdNetworkName(adNetwork)},
                                                   {EP::ACTION_NAME, InterstitialAction()},
                                                   {EP::CPC_VALUE, CpcOf(CPC::CPC_VALUE_INTERSTITIAL)}}));
}

void TrackingManager::TrackCompleteRewardedAd(const std::string& adNetwork) {
  Send(EN::COMPLETE_REWARDED_AD, buildParameters({{EP::AD_NETWORK, getAdNetworkName(adNetwork)},
                                                  {EP::ACTION_NAME, RewardedAdAction()},
                                                  {EP::CPC_VALUE, CpcOf(CPC::CPC_VALUE_REWARDED_VIDEO)}}));
}

// ---- Helpers --------------------------------------------------------------------------

void TrackingManager::onOpenScene(ZZ::Controller* ctrl) {
  if (!ctrl) return;
  const std::string scrName = convertScreenName(ctrl->SceneName());
  // Only scenes that convertScreenName knows count as screen views; any other scene opens without
  // an event.
  if (scrName != "unknown") TrackOpenScreen(scrName);
}

std::string TrackingManager::convertScreenName(const std::string& sceneName) {
  if (sceneName == C::Scenes::Home) return "scr_home";
  if (sceneName == C::Scenes::Gameplay) return "src_gameplay";
  // This text is also the marker onOpenScene tests for, so both places must change together. A
  // banner click in such a scene still sends it as the screen name.
  return "unknown";
}

// Gives the list the behaviour of a map that keeps insertion order: a repeated name takes the
// later value but keeps its first position. For example {a, 1}, {b, 2}, {a, 3} becomes a = 3, b =
// 2.
Parameters TrackingManager::buildParameters(
    std::initializer_list<std::pair<std::string, ZTracking::ParameterValue>> keyValues) {
  Parameters parameters;
  for (const auto& [name, value] : keyValues) {
    auto it = std::find_if(parameters.begin(), parameters.end(),
                           [&name = name](const auto& p) { return p.first == name; });
    if (it != parameters.end()) {
      it->second = value;
    } else {
      parameters.emplace_back(name, value);
    }
  }
  return parameters;
}

// Maps an adapter class name to a short network name and remembers it for all ad formats. An empty
// argument returns the last name remembered, or "Unknown" if there was none, and an adapter
// missing from the table is kept under its own name. For example "GADMAdapterUnity" gives
// "UnityAds", and an empty text after it gives "UnityAds" again.
std::string TrackingManager::getAdNetworkName(const std::string& adNetwork) {
  static constexpr std::pair<const char*, const char*> kNames[] = {
      {"GADMAdapterGoogleAdMobAds", "Google"}, {"GADMAdapterVungleInterstitial", "Vungle"},
      {"GADMAdapterApplovin", "Applovin"},     {"GADMAdapterUnity", "UnityAds"},
      {"GADMAdapterFacebook", "Facebook"},     {"GADMAdapterChartboost", "Chartboost"}};
  // Held until the return value has been copied, so the update and the read are one step for other
  // threads. Calling CurrentAdNetwork in here would lock the mutex a second time.
  std::lock_guard lock(S().mutex);
  if (!adNetwork.empty()) {
    S().currentAdNetwork = adNetwork;
    for (const auto& [adapter, name] : kNames) {
      if (adNetwork == adapter) S().currentAdNetwork = name;
    }
  }
  return S().currentAdNetwork;
}

float TrackingManager::getMinuteRange(std::int32_t seconds) {
  const std::int32_t minutes = seconds / 60;
  const std::int32_t rest = seconds % 60;
  // Rounds up to half minutes, except that an exact minute also moves on to the next half: 60 s
  // gives 1.5, 90 s gives 1.5, 91 s gives 2.0 and 0 s gives 0.5.
  return static_cast<float>(minutes) + (rest <= 30 ? 0.5f : 1.0f);
}

std::string TrackingManager::getLevelRange(std::int32_t level) {
  // Integer division drops the remainder, so levels are grouped in threes counted from 0: levels 0
  // to 2 give "1_3", and level 4 gives b = 3 and so "4_6".
  const std::int32_t b = level / 3 * 3;
  return std::to_string(b + 1) + "_" + std::to_string(b + 3);
}

// Ten points to a range: 0 to 9 give 0 and 57 gives 5.
std::int32_t TrackingManager::getScoreRange(std::int32_t score) { return score / 10; }

bool TrackingManager::isFirstSessionOfDay() { return isFirstSessionOfDay(Today()); }

// Answers whether the given day is later than the stored one and, if so, stores it at once, so the
// same day asked again returns false.
bool TrackingManager::isFirstSessionOfDay(std::int32_t today) {
  const std::string key = C::PlayerPrefKeys::GameSession::SessionOfDay;
  const std::string stored = platform::PlayerPrefs::GetString(key, "");
  std::int32_t storedDay = 0;
  // The stored text counts only if it has eight characters and the parse consumes them all. An
  // absent or damaged value is treated as no earlier session and is overwritten below.
  const bool readable = stored.size() == 8 &&
                        std::from_chars(stored.data(), stored.data() + stored.size(), storedDay).ptr ==
                            stored.data() + stored.size();
  // With <= rather than ==, a clock set back to an earlier day does not count as a new first
  // session.
  if (readable && today <= storedDay) return false;
  platform::PlayerPrefs::SetString(key, std::to_string(today));
  platform::PlayerPrefs::Save();
  return true;
}

// Works on its own copy, so the caller's string is unchanged. Only the space character is
// replaced; tabs and other characters stay.
std::string TrackingManager::makeStandardString(std::string str) {
  for (char& c : str) {
    if (c == ' ') c = '_';
  }
  return str;
}

float TrackingManager::PriceStringToFloat(const std::string& s, float default_value) {
  // For an empty or all-space text find_first_not_of returns npos, and substr would raise
  // std::out_of_range; the min turns that into an empty view instead.
  const std::size_t start = std::min(s.find_first_not_of(' '), s.size());  // leading spaces are allowed
  const std::optional<float> value = Utils::TextToFloat(std::string_view(s).substr(start));
  if (!value) {
    platform::Log::Info("Error parse float: \"" + s + "\" is not a number");
    return default_value;
  }
  return *value;
}

float TrackingManager::GetCPCByCountry(const std::string&, const std::string&, const std::string&) {
  return CPC::DEFAULT_CPC_VALUE;
}

// The game clock stands in for the time since the scene was loaded: scenes here do not
// restart it.
void TrackingManager::StartMiniGame(const std::string& gameName) {
  // The key is the game name followed by the suffix, and GetDurationFromStartMiniGame must build
  // the same one. Starting the same game again overwrites the earlier time.
  platform::PlayerPrefs::SetFloat(gameName + "start_at_", static_cast<float>(platform::Time::time()));
  platform::PlayerPrefs::Save();
}

std::int32_t TrackingManager::GetDurationFromStartMiniGame(const std::string& gameName) {
  const float started = platform::PlayerPrefs::GetFloat(gameName + "start_at_", 0.0f);
  // The cast drops the fraction, so 12.9 seconds are reported as 12. If no start was stored, the
  // default of 0 makes the result the whole game clock time.
  return static_cast<std::int32_t>(static_cast<float>(platform::Time::time()) - started);
}

}  // namespace Utils
