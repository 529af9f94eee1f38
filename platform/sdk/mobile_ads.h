// Stand-in for the mobile-ads SDK: banner views, interstitials and the one rewarded-
// video object of the process, each loading, showing and raising the SDK's events.
//
// Behaviour, as the game relies on it:
//   - Initialize(appId) once; a load before it fails.
//   - A load completes after ServicesConfig::adsLoadDelaySeconds; it fills with the
//     chance adsFillRate, otherwise it fails with adsErrorMessage (an empty ad unit id
//     always fails, with "Invalid ad unit id").
//   - Every event (loaded, failed to load, opening, closed, rewarded, leaving the
//     application) is raised on the network's own thread, never inside the call that
//     caused it: natively a thread of its own, on the web a deferred browser callback
//     (platform/core/worker.h). Handlers must hand game work over to the frame thread.
//   - Show() of a loaded interstitial or rewarded video starts the full-screen overlay
//     (below); from that moment the ad reports not loaded. The overlay lasts
//     adsVideoSeconds of real time and then ends by itself; a rewarded video that plays
//     out raises rewarded and then closed (only closed with adsCloseWithoutReward).
//     Closing it early (CloseOverlay) raises closed alone: no reward.
//   - A filled ad reports the mediation adapter class name "GADMAdapterGoogleAdMobAds".
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/shared_event.h"

namespace platform::MobileAds {

inline constexpr char kAdapterClassName[] = "GADMAdapterGoogleAdMobAds";
inline constexpr char kInvalidAdUnitMessage[] = "Invalid ad unit id";
inline constexpr char kNotInitializedMessage[] = "Mobile Ads SDK is not initialized.";

void Initialize(const std::string& applicationId);
bool IsInitialized();
std::string ApplicationId();
// Stops the network's thread and forgets the ads, the overlay, the rewarded video's
// subscribers and the initialisation (tests). The next use starts a fresh network.
void Reset();

// ---- Requests ---------------------------------------------------------------------

enum class Gender { Unknown = 0, Male = 1, Female = 2 };

struct AdRequest {
  std::vector<std::string> keywords;
  std::vector<std::string> testDevices;
  std::optional<Gender> gender;
  std::optional<std::chrono::system_clock::time_point> birthday;
  std::optional<bool> childDirected;
};

// The request of the last load the network was asked for, as it came (none since the
// last Reset); the network keeps it so tests can see what the game asks for.
std::optional<AdRequest> LastRequest();

class AdRequestBuilder {
 public:
  AdRequestBuilder& AddKeyword(std::string keyword);
  AdRequestBuilder& AddTestDevice(std::string deviceId);
  AdRequestBuilder& SetGender(Gender gender);
  AdRequestBuilder& SetBirthday(std::chrono::system_clock::time_point birthday);
  AdRequestBuilder& TagForChildDirectedTreatment(bool tag);
  AdRequest Build() const { return _request; }

 private:
  AdRequest _request;
};

// ---- Sizes and positions -------------------------------------------------------------

// A banner size in density-independent units (dp). The smart size spans the screen's
// width and takes its height from the screen: 32 dp up to 400 dp of screen height, 50
// up to 720, else 90.
struct AdSize {
  int width = 0;
  int height = 0;
  bool smart = false;

  int Width() const;
  int Height() const;
  friend bool operator==(const AdSize&, const AdSize&) = default;
};
namespace AdSizes {
inline constexpr AdSize Banner{320, 50};
inline constexpr AdSize MediumRectangle{300, 250};
inline constexpr AdSize IABBanner{468, 60};
inline constexpr AdSize Leaderboard{728, 90};
inline constexpr AdSize SmartBanner{0, 0, true};
}  // namespace AdSizes

// Screen density used when the screen reports a dpi of 0 or less: 160 dpi, one pixel
// per dp.
inline constexpr float kFallbackDpi = 160.0f;
// Pixels per dp of the current screen (dpi / 160, with the fallback above).
float PixelsPerDp();

enum class AdPosition { Top, Bottom, Custom };

struct Reward {
  std::string type = "coins";
  double amount = 1;
};

namespace detail {
struct BannerState;
struct FullScreenState;
}  // namespace detail

// ---- Ad objects ------------------------------------------------------------------------

class BannerView {
 public:
  BannerView(std::string adUnitId, AdSize size, AdPosition position);
  // At x, y dp from the screen's top-left corner.
  BannerView(std::string adUnitId, AdSize size, int x, int y);
  ~BannerView();  // destroys the view
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  SharedEvent<>& OnAdLoaded();
  SharedEvent<const std::string&>& OnAdFailedToLoad();  // the error message
  SharedEvent<>& OnAdLeavingApplication();

  void LoadAd(const AdRequest& request);
  void Show();  // a view is shown from its creation until hidden
  void Hide();
  void Destroy();  // its loads complete silently from now on
  std::string MediationAdapterClassName() const;  // empty until a load filled
  std::uint64_t Id() const;

 private:
  std::shared_ptr<detail::BannerState> _state;
};

class InterstitialAd {
 public:
  explicit InterstitialAd(std::string adUnitId);
  ~InterstitialAd();  // destroys the ad
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  SharedEvent<>& OnAdLoaded();
  SharedEvent<const std::string&>& OnAdFailedToLoad();
  SharedEvent<>& OnAdOpening();
  SharedEvent<>& OnAdClosed();
  SharedEvent<>& OnAdLeavingApplication();

  void LoadAd(const AdRequest& request);
  bool IsLoaded() const;
  void Show();
  // Its loads complete silently from now on; if it is showing, it plays on and still
  // raises its closed event.
  void Destroy();
  std::string MediationAdapterClassName() const;

 private:
  std::shared_ptr<detail::FullScreenState> _state;
};

// The process's single rewarded-video object.
class RewardBasedVideoAd {
 public:
  static RewardBasedVideoAd& Instance();

  SharedEvent<>& OnAdLoaded();
  SharedEvent<const std::string&>& OnAdFailedToLoad();
  SharedEvent<>& OnAdOpening();
  SharedEvent<>& OnAdClosed();
  SharedEvent<const Reward&>& OnAdRewarded();
  SharedEvent<>& OnAdLeavingApplication();

  void LoadAd(const AdRequest& request, const std::string& adUnitId);
  bool IsLoaded() const;
  void Show();
  std::string MediationAdapterClassName() const;

 private:
  friend void Reset();
  RewardBasedVideoAd();
  std::shared_ptr<detail::FullScreenState> _state;
};

// ---- What front ends draw -------------------------------------------------------------
//
// While an interstitial or rewarded video plays, a front end draws a full-screen
// overlay over the game: read CurrentOverlay() once per frame; when `kind` is not None
// draw the ad's panel with `secondsLeft` as a countdown and, when `closeButton` is set,
// a close button that calls CloseOverlay(). A tap on the panel itself may call
// ClickOverlay() (the user leaves for the advertiser). The game keeps running under
// the overlay; the headless runner draws nothing and the ad plays out by itself.

struct Overlay {
  enum class Kind { None, Interstitial, RewardedVideo };
  Kind kind = Kind::None;  // None: nothing is showing
  std::string adUnitId;
  float duration = 0;       // seconds, real time, the whole ad
  float secondsLeft = 0;    // seconds, real time, until it ends by itself
  bool closeButton = false; // draw a close button (always, while showing)
  bool rewardOnEnd = false; // a rewarded video that gives its reward if it plays out

  bool Showing() const { return kind != Kind::None; }
};

Overlay CurrentOverlay();
// The close button: ends the ad now. A rewarded video closed before its end gives no
// reward. The closed event follows on the network's thread. Nothing when none shows.
void CloseOverlay();
// A tap on the ad: raises its leaving-application event.
void ClickOverlay();

// Banners that are loaded, shown and not destroyed, for a front end to draw.
struct BannerSlot {
  std::uint64_t id = 0;
  std::string adUnitId;
  int widthDp = 0;
  int heightDp = 0;
  AdPosition position = AdPosition::Bottom;  // Custom: at xDp, yDp from the top-left
  int xDp = 0;
  int yDp = 0;
};
std::vector<BannerSlot> VisibleBanners();
// A tap on a visible banner: raises its leaving-application event.
void ClickBanner(std::uint64_t id);

}  // namespace platform::MobileAds
