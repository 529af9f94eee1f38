/*
 * Plays an ads network inside the process. Calls change state under one mutex, and the ads' events
 * are raised later from the network's worker with the mutex free. A load settles its outcome at
 * once and delivers it after a delay; a loaded full-screen ad can then be shown once, as a timed
 * overlay that ends by its timer or by a close request, whichever job runs first. Jobs share
 * ownership of the ad's state, so an ad object may go while one is pending. Generation numbers let
 * outdated jobs notice that they are outdated and do nothing.
 */
#include "platform/sdk/mobile_ads.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <random>

#include "platform/core/log.h"
#include "platform/core/worker.h"
#include "platform/render/screen.h"
#include "platform/sdk/services_config.h"

namespace platform::MobileAds {

namespace detail {

struct BannerState {
  std::uint64_t id = 0;
  std::string adUnitId;
  AdSize size;
  AdPosition position = AdPosition::Bottom;
  int x = 0, y = 0;  // dp, for AdPosition::Custom
  // Guarded by the network's mutex:
  bool loaded = false, filled = false, visible = true, destroyed = false;
  std::uint64_t loadGeneration = 0;  // a load that is not the latest completes silently

  SharedEvent<> loadedEvent;
  SharedEvent<const std::string&> failedEvent;
  SharedEvent<> leavingEvent;
};

struct FullScreenState {
  Overlay::Kind kind = Overlay::Kind::Interstitial;
  // Guarded by the network's mutex:
  std::string adUnitId;
  // `loaded` means the ad can be shown now and drops when it is; `filled` records that some load
  // succeeded and stays set, so the adapter name can still be read during and after the show.
  bool loaded = false, filled = false, destroyed = false;
  std::uint64_t loadGeneration = 0;

  SharedEvent<> loadedEvent;
  SharedEvent<const std::string&> failedEvent;
  SharedEvent<> openingEvent;
  SharedEvent<> closedEvent;
  SharedEvent<const Reward&> rewardedEvent;
  SharedEvent<> leavingEvent;
};

}  // namespace detail

namespace {

using detail::BannerState;
using detail::FullScreenState;
using SteadyClock = std::chrono::steady_clock;

// The overlay on screen. It owns the ad's state until it ends, even if the ad object is gone by
// then, and its duration and reward are fixed at the start, so later settings changes do not touch
// it.
struct Showing {
  std::shared_ptr<FullScreenState> owner;
  std::uint64_t generation = 0;
  SteadyClock::time_point start;
  float duration = 0;
  bool rewardOnEnd = false;
};

// Everything the network knows; one mutex guards it and the ads' state fields. No
// event is raised while it is held: handlers call back into the network.
struct Network {
  std::mutex mutex;
  bool initialized = false;
  std::string applicationId;
  std::unique_ptr<Worker> worker;
  std::mt19937 random{std::random_device{}()};
  std::uint64_t nextBannerId = 1;
  // Weak, so the list keeps no banner alive; readers skip entries whose state is gone.
  std::vector<std::weak_ptr<BannerState>> banners;
  std::optional<Showing> showing;
  // Only ever goes up, through Reset() too, so a number is not used for two overlays.
  std::uint64_t overlayGeneration = 0;
  std::optional<AdRequest> lastRequest;  // as the app sent it, for tests to read back

  // Runs `job` on the network's thread; the caller holds `mutex`.
  void PostLocked(std::function<void()> job, double delaySeconds = 0) {
    // Made on first need, and again by the first job after a Reset().
    if (!worker) worker = MakeWorker("ads-network");
    worker->Post(std::move(job), delaySeconds);
  }
};

Network& Net() {
  static Network network;
  return network;
}

// Decides now whether the load fills, and completes it on the network's thread.
template <typename State>
void StartLoad(const std::shared_ptr<State>& state, const std::string& adUnitId, const AdRequest& request) {
  const sdk::ServicesConfig config = sdk::ServicesConfig::Current();
  Network& n = Net();
  std::lock_guard lock(n.mutex);
  n.lastRequest = request;
  if (state->destroyed) return;
  // Makes earlier loads stale: if load 1 is still waiting when load 2 starts, the counter reads 2,
  // and job 1 returns without an event.
  const std::uint64_t generation = ++state->loadGeneration;
  state->loaded = false;
  // Empty means the load fills, so every refusal needs a non-empty text.
  std::string error;
  if (!n.initialized) {
    error = kNotInitializedMessage;
  } else if (adUnitId.empty()) {
    error = kInvalidAdUnitMessage;
  } else if (!(std::uniform_real_distribution<double>(0.0, 1.0)(n.random) < config.adsFillRate)) {
    error = config.adsErrorMessage;
  }
  // The generation has already moved on, so even a load that stays pending silences the ones
  // before it.
  if (config.adsLoadsPending) return;  // the network never answers
  n.PostLocked(
      [state, generation, error] {
        {
          // Released before the event below: the mutex is not recursive, and a handler that calls
          // Show() takes it again.
          std::lock_guard inner(Net().mutex);
          // Checked at delivery, since the ad may have been destroyed or loaded anew during the
          // delay.
          if (state->destroyed || state->loadGeneration != generation) return;
          if (error.empty()) state->loaded = state->filled = true;
        }
        if (error.empty()) {
          state->loadedEvent.Invoke();
        } else {
          state->failedEvent.Invoke(error);
        }
      },
      config.adsLoadDelaySeconds);
}

// Ends overlay `generation` at most once, though both its timer and a close request may call for
// it. The first to come clears `showing`; the other finds nothing or a newer number. If overlay 3
// is closed early and overlay 4 starts, the timer of 3 sees 4 and leaves it running.
void EndOverlay(std::uint64_t generation, bool playedOut) {
  std::shared_ptr<FullScreenState> owner;
  bool reward = false;
  {
    Network& n = Net();
    std::lock_guard lock(n.mutex);
    if (!n.showing || n.showing->generation != generation) return;
    // Copied out before the reset drops the network's hold on it; the events below still need the
    // state.
    owner = n.showing->owner;
    reward = playedOut && n.showing->rewardOnEnd;
    n.showing.reset();
  }
  // Also for an ad destroyed while it showed: the user still saw it and closed it.
  if (reward) owner->rewardedEvent.Invoke(Reward{});
  // Comes after any reward, so a close handler can already know whether one was earned.
  owner->closedEvent.Invoke();
}

void StartShow(const std::shared_ptr<FullScreenState>& state) {
  const sdk::ServicesConfig config = sdk::ServicesConfig::Current();
  Network& n = Net();
  std::lock_guard lock(n.mutex);
  if (state->destroyed || !state->loaded) {
    Log::Warning("MobileAds: show asked of an ad that is not loaded");
    return;
  }
  if (n.showing) {
    Log::Warning("MobileAds: another ad is showing");
    return;
  }
  state->loaded = false;  // a shown ad is spent
  const std::uint64_t generation = ++n.overlayGeneration;
  const float duration = static_cast<float>(config.adsVideoSeconds);
  n.showing = Showing{state, generation, SteadyClock::now(), duration,
                      state->kind == Overlay::Kind::RewardedVideo && !config.adsCloseWithoutReward};
  // Posted, not raised here, because the mutex is held.
  n.PostLocked([state] { state->openingEvent.Invoke(); });
  // This timer is not cancelled by an early close; its generation number makes it do nothing then.
  n.PostLocked([generation] { EndOverlay(generation, true); }, duration);
}

bool IsLoadedNow(const FullScreenState& state) {
  std::lock_guard lock(Net().mutex);
  return state.loaded && !state.destroyed;
}

template <typename State>
std::string AdapterOf(const State& state) {
  std::lock_guard lock(Net().mutex);
  return state.filled ? kAdapterClassName : "";
}

}  // namespace

// ---- Network --------------------------------------------------------------------------

void Initialize(const std::string& applicationId) {
  {
    Network& n = Net();
    std::lock_guard lock(n.mutex);
    n.initialized = true;
    n.applicationId = applicationId;
  }
  Log::Info("MobileAds: initialised for application " + applicationId);
}

bool IsInitialized() {
  std::lock_guard lock(Net().mutex);
  return Net().initialized;
}

std::string ApplicationId() {
  std::lock_guard lock(Net().mutex);
  return Net().applicationId;
}

std::optional<AdRequest> LastRequest() {
  std::lock_guard lock(Net().mutex);
  return Net().lastRequest;
}

// Puts the network back to its state before Initialize(). Not to be called from an ad event
// handler: those run on the worker that is joined here.
void Reset() {
  std::unique_ptr<Worker> worker;
  auto& rewarded = RewardBasedVideoAd::Instance();
  {
    Network& n = Net();
    std::lock_guard lock(n.mutex);
    // Moved out so that the join happens without the mutex; a job still running may be waiting for
    // it, and joining while holding it would hang both.
    worker = std::move(n.worker);
    n.initialized = false;
    n.applicationId.clear();
    // Banners made earlier drop out of the list for good: they are no longer reported or
    // clickable, even if loaded again.
    n.banners.clear();
    n.showing.reset();
    n.lastRequest.reset();
    ++n.overlayGeneration;
  }
  worker.reset();  // joins: no job of the old network runs after this
  {
    std::lock_guard lock(Net().mutex);
    auto& s = rewarded._state;
    s->loaded = s->filled = false;
    s->adUnitId.clear();
    // Loads begun before the reset no longer match and cannot mark the ad loaded.
    ++s->loadGeneration;
  }
  // The rewarded ad is one object for the whole process, so its handlers would otherwise outlive
  // the reset.
  rewarded.OnAdLoaded().Clear();
  rewarded.OnAdFailedToLoad().Clear();
  rewarded.OnAdOpening().Clear();
  rewarded.OnAdClosed().Clear();
  rewarded.OnAdRewarded().Clear();
  rewarded.OnAdLeavingApplication().Clear();
}

// ---- Requests -------------------------------------------------------------------------

AdRequestBuilder& AdRequestBuilder::AddKeyword(std::string keyword) {
  _request.keywords.push_back(std::move(keyword));
  return *this;
}
AdRequestBuilder& AdRequestBuilder::AddTestDevice(std::string deviceId) {
  _request.testDevices.push_back(std::move(deviceId));
  return *this;
}
AdRequestBuilder& AdRequestBuilder::SetGender(Gender gender) {
  _request.gender = gender;
  return *this;
}
AdRequestBuilder& AdRequestBuilder::SetBirthday(std::chrono::system_clock::time_point birthday) {
  _request.birthday = birthday;
  return *this;
}
AdRequestBuilder& AdRequestBuilder::TagForChildDirectedTreatment(bool tag) {
  _request.childDirected = tag;
  return *this;
}

// ---- Sizes ----------------------------------------------------------------------------

float PixelsPerDp() {
  // One dp is one pixel at 160 dpi, so 320 dpi gives 2. A screen that reports no dpi takes the
  // fallback, because callers divide by the result.
  const float dpi = Screen::dpi();
  return (dpi > 0 ? dpi : kFallbackDpi) / 160.0f;
}

int AdSize::Width() const {
  if (!smart) return width;
  // A smart banner spans the screen: 1080 pixels at 320 dpi are 540 dp.
  return static_cast<int>(std::lround(Screen::width() / PixelsPerDp()));
}

int AdSize::Height() const {
  if (!smart) return height;
  const float heightDp = Screen::height() / PixelsPerDp();
  // Smart height goes by screen height, with the limits included in the lower step: 400 dp gives
  // 32, 720 dp gives 50, and 1920 pixels at 320 dpi (960 dp) give 90.
  return heightDp <= 400 ? 32 : heightDp <= 720 ? 50 : 90;
}

// ---- Banners --------------------------------------------------------------------------

namespace {
std::shared_ptr<BannerState> NewBanner(std::string adUnitId, AdSize size, AdPosition position, int x, int y) {
  auto state = std::make_shared<BannerState>();
  state->adUnitId = std::move(adUnitId);
  state->size = size;
  state->position = position;
  state->x = x;
  state->y = y;
  Network& n = Net();
  // The fields above need no lock, as no one else can reach the state until it is in the list.
  std::lock_guard lock(n.mutex);
  state->id = n.nextBannerId++;
  n.banners.push_back(state);
  return state;
}
}  // namespace

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : _state(NewBanner(std::move(adUnitId), size, position, 0, 0)) {}
BannerView::BannerView(std::string adUnitId, AdSize size, int x, int y)
    : _state(NewBanner(std::move(adUnitId), size, AdPosition::Custom, x, y)) {}
// Pending jobs may keep the state alive after the view; marking it destroyed makes a waiting load
// end silently.
BannerView::~BannerView() { Destroy(); }

SharedEvent<>& BannerView::OnAdLoaded() { return _state->loadedEvent; }
SharedEvent<const std::string&>& BannerView::OnAdFailedToLoad() { return _state->failedEvent; }
SharedEvent<>& BannerView::OnAdLeavingApplication() { return _state->leavingEvent; }

void BannerView::LoadAd(const AdRequest& request) { StartLoad(_state, _state->adUnitId, request); }

void BannerView::Show() {
  std::lock_guard lock(Net().mutex);
  _state->visible = true;
}
void BannerView::Hide() {
  std::lock_guard lock(Net().mutex);
  _state->visible = false;
}
void BannerView::Destroy() {
  std::lock_guard lock(Net().mutex);
  _state->destroyed = true;
  _state->loaded = false;
}
std::string BannerView::MediationAdapterClassName() const { return AdapterOf(*_state); }
// Needs no lock: the id is set before the view exists and does not change.
std::uint64_t BannerView::Id() const { return _state->id; }

std::vector<BannerSlot> VisibleBanners() {
  std::vector<BannerSlot> slots;
  Network& n = Net();
  std::lock_guard lock(n.mutex);
  for (const auto& weak : n.banners) {
    auto b = weak.lock();
    if (!b || !b->loaded || !b->visible || b->destroyed) continue;
    // Smart sizes are worked out on each call, so they follow a change of the screen.
    slots.push_back({b->id, b->adUnitId, b->size.Width(), b->size.Height(), b->position, b->x, b->y});
  }
  return slots;
}

void ClickBanner(std::uint64_t id) {
  Network& n = Net();
  std::lock_guard lock(n.mutex);
  for (const auto& weak : n.banners) {
    auto b = weak.lock();
    if (b && b->id == id && b->loaded && b->visible && !b->destroyed) {
      // The job holds the banner's state, so the view may go before the event is raised. Unknown,
      // hidden or unloaded banners raise nothing.
      n.PostLocked([b] { b->leavingEvent.Invoke(); });
      return;
    }
  }
}

// ---- Interstitials --------------------------------------------------------------------

InterstitialAd::InterstitialAd(std::string adUnitId) : _state(std::make_shared<FullScreenState>()) {
  _state->kind = Overlay::Kind::Interstitial;
  _state->adUnitId = std::move(adUnitId);
}
InterstitialAd::~InterstitialAd() { Destroy(); }

SharedEvent<>& InterstitialAd::OnAdLoaded() { return _state->loadedEvent; }
SharedEvent<const std::string&>& InterstitialAd::OnAdFailedToLoad() { return _state->failedEvent; }
SharedEvent<>& InterstitialAd::OnAdOpening() { return _state->openingEvent; }
SharedEvent<>& InterstitialAd::OnAdClosed() { return _state->closedEvent; }
SharedEvent<>& InterstitialAd::OnAdLeavingApplication() { return _state->leavingEvent; }

void InterstitialAd::LoadAd(const AdRequest& request) { StartLoad(_state, _state->adUnitId, request); }
bool InterstitialAd::IsLoaded() const { return IsLoadedNow(*_state); }
void InterstitialAd::Show() { StartShow(_state); }
// Final for loading and showing, but an overlay already on screen runs on and still raises its
// closing events.
void InterstitialAd::Destroy() {
  std::lock_guard lock(Net().mutex);
  _state->destroyed = true;
  _state->loaded = false;
}
std::string InterstitialAd::MediationAdapterClassName() const { return AdapterOf(*_state); }

// ---- Rewarded video -------------------------------------------------------------------

RewardBasedVideoAd& RewardBasedVideoAd::Instance() {
  static RewardBasedVideoAd instance;
  return instance;
}

RewardBasedVideoAd::RewardBasedVideoAd() : _state(std::make_shared<FullScreenState>()) {
  _state->kind = Overlay::Kind::RewardedVideo;
}

SharedEvent<>& RewardBasedVideoAd::OnAdLoaded() { return _state->loadedEvent; }
SharedEvent<const std::string&>& RewardBasedVideoAd::OnAdFailedToLoad() { return _state->failedEvent; }
SharedEvent<>& RewardBasedVideoAd::OnAdOpening() { return _state->openingEvent; }
SharedEvent<>& RewardBasedVideoAd::OnAdClosed() { return _state->closedEvent; }
SharedEvent<const Reward&>& RewardBasedVideoAd::OnAdRewarded() { return _state->rewardedEvent; }
SharedEvent<>& RewardBasedVideoAd::OnAdLeavingApplication() { return _state->leavingEvent; }

void RewardBasedVideoAd::LoadAd(const AdRequest& request, const std::string& adUnitId) {
  {
    // Held for this block only, because StartLoad() takes the same mutex.
    std::lock_guard lock(Net().mutex);
    _state->adUnitId = adUnitId;
  }
  StartLoad(_state, adUnitId, request);
}
bool RewardBasedVideoAd::IsLoaded() const { return IsLoadedNow(*_state); }
void RewardBasedVideoAd::Show() { StartShow(_state); }
std::string RewardBasedVideoAd::MediationAdapterClassName() const { return AdapterOf(*_state); }

// ---- Overlay --------------------------------------------------------------------------

Overlay CurrentOverlay() {
  Network& n = Net();
  std::lock_guard lock(n.mutex);
  if (!n.showing) return {};
  Overlay o;
  o.kind = n.showing->owner->kind;
  o.adUnitId = n.showing->owner->adUnitId;
  o.duration = n.showing->duration;
  const float elapsed = std::chrono::duration<float>(SteadyClock::now() - n.showing->start).count();
  // The timer's job can run a little late: 5.02 seconds into a 5-second ad this gives 0, not
  // -0.02.
  o.secondsLeft = std::max(0.0f, n.showing->duration - elapsed);
  o.closeButton = true;
  o.rewardOnEnd = n.showing->rewardOnEnd;
  return o;
}

// Only asks for the end: the overlay is still reported until the job runs. A second press in
// between posts a job that finds nothing left to end.
void CloseOverlay() {
  Network& n = Net();
  std::lock_guard lock(n.mutex);
  if (!n.showing) return;
  const std::uint64_t generation = n.showing->generation;
  n.PostLocked([generation] { EndOverlay(generation, false); });
}

void ClickOverlay() {
  Network& n = Net();
  std::lock_guard lock(n.mutex);
  if (!n.showing) return;
  // Leaves the overlay and its timer running; only the leaving event is raised.
  n.PostLocked([owner = n.showing->owner] { owner->leavingEvent.Invoke(); });
}

}  // namespace platform::MobileAds
