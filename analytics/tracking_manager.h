// The game's catalogue of analytics events: one operation per event, which builds the
// event's parameters and hands them to the single TrackingHelper. Init picks the
// back-ends (the app and social SDKs, or the log when the analytics_console setting is
// on) and reports shown screens; start-up registers the ad-event operations as handlers
// on the ads service, so those run on the ads network's thread. Every operation raises
// Utils::InvalidOperationError before Init.
#pragma once

#include <cstdint>
#include <string>

#include "analytics/i_analytic.h"
#include "analytics/tracking_helper.h"

namespace ZZ {
class Controller;
}

namespace Utils {

class TrackingManager {
 public:
  TrackingManager() = delete;

  struct EventName {
    static constexpr char FIRST_LAUNCH[] = "FIRST_LAUNCH";
    static constexpr char FIRST_INTERACTION[] = "FIRST_INTERACTION";
    static constexpr char FIRST_GAMEOVER[] = "FIRST_GAMEOVER";
    static constexpr char FIRST_GAMEOVER_DAY_1[] = "FIRST_GAMEOVER_DAY_1";
    static constexpr char NEW_GAME_START[] = "NEW_GAME_START";
    static constexpr char TUTO_COMPLETE[] = "TUTO_COMPLETE";
    static constexpr char SCREEN_VIEW[] = "SCREEN_VIEW";
    static constexpr char BUTTON_TAP[] = "BUTTON_TAP";
    static constexpr char RATING[] = "RATING";
    static constexpr char PUSH_NOTIFICATION_RESULT[] = "PUSH_NOTIFICATION_RESULT";
    static constexpr char SESSION_START_MAIN[] = "SESSION_START_MAIN";
    static constexpr char SESSION_END_MAIN[] = "SESSION_END_MAIN";
    static constexpr char RESOURCE_SPEND[] = "RESOURCE_SPEND";
    static constexpr char RESOURCE_EARN[] = "RESOURCE_EARN";
    static constexpr char SHOW_ADS[] = "ShowAds";
    static constexpr char LOAD_BANNER_SUCCESS[] = "LoadBannerSuccess";
    static constexpr char LOAD_BANNER_FAILED[] = "LoadBannerFailed";
    static constexpr char SHOW_BANNER[] = "ShowBanner";
    static constexpr char LOAD_INTERSTITIAL_SUCCESS[] = "LoadInterstitialSuccess";
    static constexpr char LOAD_INTERSTITIAL_FAILED[] = "LoadInterstitialFailed";
    static constexpr char SHOW_INTERSTITIAL[] = "ShowInterstitial";
    static constexpr char CLOSE_INTERSTITIAL[] = "CloseInterstitial";
    static constexpr char LOAD_REWARDED_AD_SUCCESS[] = "LoadRewardedAdSuccess";
    static constexpr char LOAD_REWARDED_AD_FAILED[] = "LoadRewardedAdFailed";
    static constexpr char SHOW_REWARDED_AD[] = "ShowRewardedAd";
    static constexpr char CLOSE_REWARDED_AD[] = "CloseRewardedAd";
    static constexpr char CLICK_BANNER_AD[] = "ClickBannerAd";
    static constexpr char CLICK_INTERSTITIAL_AD[] = "ClickInterstitialAd";
    static constexpr char COMPLETE_REWARDED_AD[] = "CompleteRewardedAd";
    static constexpr char SEND_FEEDBACK_SUCCESS[] = "SEND_FEEDBACK_SUCCESS";
    static constexpr char SEND_FEEDBACK_FAIL[] = "SEND_FEEDBACK_FAIL";
    static constexpr char UNLOCK_PROGRESS[] = "UNLOCK_PROGRESS";
    static constexpr char DAY_1_RETURN[] = "DAY_1_RETURN";
    static constexpr char OMC_MINI_GAME[] = "OMC_MINI_GAME";
    static constexpr char DAILY_LEVEL_PROGRESS[] = "DAILY_LEVEL_PROGRESS";
    static constexpr char FINISH_TUTORIAL_PART[] = "FINISH_TUTORIAL_PART";
    static constexpr char CROSS_PROMO_CLICK[] = "CROSS_PROMO_CLICK";
    static constexpr char GAMEOVER_DETAIL[] = "GAMEOVER_DETAIL";
  };

  struct EventParam {
    static constexpr char SCORE[] = "SCORE";
    static constexpr char DURATION[] = "DURATION";
    static constexpr char STEP_INDEX[] = "STEP_INDEX";
    static constexpr char SCREEN_ID[] = "SCREEN_ID";
    static constexpr char TAB_ID[] = "TAB_ID";
    static constexpr char BUTTON_ID[] = "BUTTON_ID";
    static constexpr char RATE[] = "RATE";
    static constexpr char RESULT[] = "RESULT";
    static constexpr char FIRST_SS_OF_DAY[] = "FIRST_SS_OF_DAY";
    static constexpr char TIME_OF_DAY[] = "TIME_OF_DAY";
    static constexpr char DURATION_RANGE_MINUTES[] = "DURATION_RANGE_MINUTES";
    static constexpr char ITEM_CATELOGY[] = "ITEM_CATELOGY";
    static constexpr char ITEM_NAME[] = "ITEM_NAME";
    static constexpr char NEW_BESTSCORE_TRIGGER[] = "NEW_BESTSCORE_TRIGGER";
    static constexpr char SCORE_RANGE[] = "SCORE_RANGE";
    static constexpr char AMOUNT_GOLD[] = "AMOUNT_GOLD";
    static constexpr char AMOUNT_SILVER[] = "AMOUNT_SILVER";
    static constexpr char TRIGGER_SOURCE[] = "TRIGGER_SOURCE";
    static constexpr char IS_ON[] = "IS_ON";
    static constexpr char AD_NETWORK[] = "ad_network";
    static constexpr char ACTION_NAME[] = "action_name";
    static constexpr char SCREEN_NAME[] = "screen_name";
    static constexpr char CPC_VALUE[] = "cpc_value";
    static constexpr char HIGH_SCORE[] = "HIGH_SCORE";
    static constexpr char DAY_0_TIME_SPEND[] = "DAY_0_TIME_SPEND";
    static constexpr char NUM_MINI_GAME[] = "NUM_MINI_GAME";
    static constexpr char GAME_NAME[] = "GAME_NAME";
    static constexpr char LEVEL[] = "LEVEL";
    static constexpr char LEVEL_RANGE[] = "LEVEL_RANGE";
    static constexpr char FISHES[] = "FISHES";
    static constexpr char USE_OMC[] = "USE_OMC";
  };

  // Buttons of screens this game does not have; no operation passes one.
  struct ButtonName {
    static constexpr char HOME_PLAY[] = "home_play";
    static constexpr char HOME_SETTINGS[] = "home_settings";
    static constexpr char HOME_SHOP[] = "home_shop";
    static constexpr char HOME_GIFT[] = "home_gift";
    static constexpr char HOME_RATE[] = "home_rate";
    static constexpr char SHOP_BUY[] = "shop_buy";
    static constexpr char SHOP_WATCH_ADS[] = "shop_watch_ads";
    static constexpr char SHOP_CLOSE[] = "shop_close";
    static constexpr char PAUSE_RESUME[] = "pause_resume";
    static constexpr char PAUSE_HOME[] = "pause_home";
    static constexpr char PAUSE_REPLAY[] = "pause_replay";
    static constexpr char GIFT_OPEN[] = "gift_open";
    static constexpr char GIFT_CLOSE[] = "gift_close";
    static constexpr char GAMEOVER_REPLAY[] = "gameover_replay";
    static constexpr char GAMEOVER_HOME[] = "gameover_home";
    static constexpr char GAMEOVER_CONTINUE[] = "gameover_continue";
    static constexpr char RATING_OK[] = "rating_ok";
    static constexpr char RATING_LATER[] = "rating_later";
    static constexpr char BOOSTER_USE[] = "booster_use";
    static constexpr char BOOSTER_BUY[] = "booster_buy";
  };

  struct CPC {
    static constexpr char LAST_CPC_DATA_DOWNLOAD_TIME[] = "last_cpc_data_time";
    static constexpr char CPC_VALUE_BANNER[] = "cpc_value_banner_android";
    static constexpr char CPC_VALUE_INTERSTITIAL[] = "cpc_value_interstitial_android";
    static constexpr char CPC_VALUE_REWARDED_VIDEO[] = "cpc_value_rewarded_video_android";
    static constexpr char PLATFORM[] = "Android";
    static constexpr float DEFAULT_CPC_VALUE = 0.01f;
  };

  struct AdsAction {
    struct Interstitial {
      static constexpr char GameOver[] = "gameover";
      static constexpr char Home[] = "home_pause";
      static constexpr char Replay[] = "replay_pause";
      static constexpr char HomeGameOver[] = "home_gameover";
      static constexpr char ShowGameOver[] = "show_gameover";
    };
    struct RewardedVideo {
      static constexpr char OMC[] = "watchads_omc";
      static constexpr char Shop[] = "watchads_shop";
    };
  };

  struct TriggerSource {
    struct Spend {
      static constexpr char BuyObject[] = "buy_object";
      static constexpr char Exchange[] = "exchange";
    };
    struct Earn {
      static constexpr char VideoAds[] = "video_ads";
      static constexpr char Objects[] = "objects";
      static constexpr char Exchange[] = "exchange";
    };
  };

  // Sent as "action_name" with interstitial and rewarded-video events; empty unless a
  // caller sets them. Any thread.
  static std::string InterstitialAction();
  static void SetInterstitialAction(std::string action);
  static std::string RewardedAdAction();
  static void SetRewardedAdAction(std::string action);

  static bool IsInitialized();
  // The last network an ad event reported; "Unknown" before any.
  static std::string CurrentAdNetwork();

  static void Init();
  // Back to the state before Init, with a fresh helper (tests).
  static void Reset();

  // ---- Events ----
  static void TrackTapButton(const std::string& btName);
  static void TrackOpenScreen(const std::string& scrName);
  static void TrackSessionStart(std::int32_t hour);
  static void TrackSessionEnd(std::int32_t durationInSeconds);
  static void TrackResourceSpend(const std::string& source, std::int32_t gold, std::int32_t silver);
  static void TrackResourceEarn(const std::string& source, std::int32_t gold, std::int32_t silver);
  static void TrackDay1Return(std::int32_t durationInSeconds);
  static void TrackGameoverDetail(std::int32_t durationInSeconds, std::int32_t score, std::int32_t level,
                                  bool isBreakBestScore, bool isUseOMC);
  static void TrackCrossPromoClick();
  static void TrackFinishTutorial();
  static void TrackSendFeedbackSuccess();
  static void TrackSendFeedbackFail();
  static void TrackShowBanner();
  // Ad events: the text is the serving adapter's class name (or a failure's message).
  static void TrackLoadBannerSuccess(const std::string& adNetwork);
  static void TrackLoadBannerFailed(const std::string& error);
  static void TrackLoadInterstitialSuccess(const std::string& adNetwork);
  static void TrackLoadInterstitialFailed(const std::string& error);
  static void TrackShowInterstitial(const std::string& adNetwork);
  static void TrackCloseInterstitial(const std::string& adNetwork);
  static void TrackLoadRewardedAdSuccess(const std::string& adNetwork);
  static void TrackLoadRewardedAdFailed(const std::string& error);
  static void TrackShowRewardedAd(const std::string& adNetwork);
  static void TrackCloseRewardedAd(const std::string& adNetwork);
  static void TrackClickBannerAd(const std::string& adNetwork);
  static void TrackClickInterstitialAd(const std::string& adNetwork);
  static void TrackCompleteRewardedAd(const std::string& adNetwork);

  // ---- Helpers ----
  // The controller-opened handler: reports "Home" and "Gameplay" screens only.
  static void onOpenScene(ZZ::Controller* ctrl);
  // "Home" -> "scr_home", "Gameplay" -> "src_gameplay", anything else "unknown".
  static std::string convertScreenName(const std::string& sceneName);
  // From name, value, name, value...; a repeated name keeps its place and takes the
  // last value.
  static ZTracking::Parameters buildParameters(std::initializer_list<std::pair<std::string, ZTracking::ParameterValue>> keyValues);
  // The network name for an adapter class name, remembered as CurrentAdNetwork; an
  // empty name gives the network seen last.
  static std::string getAdNetworkName(const std::string& adNetwork);
  // Whole minutes plus 0.5 (remaining seconds <= 30) or 1.0.
  static float getMinuteRange(std::int32_t seconds);
  // "1_3" for 0..2, "4_6" for 3..5, ...
  static std::string getLevelRange(std::int32_t level);
  static std::int32_t getScoreRange(std::int32_t score);
  // True on the first call of a local day (yyyymmdd as a number: 20240201); stores the
  // day and saves when it answers true. A stored day that does not read counts as none.
  static bool isFirstSessionOfDay();
  static bool isFirstSessionOfDay(std::int32_t todayYyyymmdd);
  static std::string makeStandardString(std::string str);
  static float PriceStringToFloat(const std::string& s, float default_value);
  static float GetCPCByCountry(const std::string& country, const std::string& adFormat, const std::string& platform);
  static void StartMiniGame(const std::string& gameName);
  static std::int32_t GetDurationFromStartMiniGame(const std::string& gameName);
};

}  // namespace Utils
