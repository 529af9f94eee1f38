// Shows one rewarded video on request and tells the caller, on the frame thread,
// whether the reward was earned. The ads service raises the reward and close events on
// the ads network's thread; this only records them in two atomic flags there and runs
// the caller's callbacks in its per-frame step.
//
// One per process: start-up makes a scene object named "AdsRewardHelper" with this
// component, which then survives scene changes; a second such object destroys itself.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "platform/core/game_object.h"

namespace Framework::Service::Ads {

class AdsRewardHelper : public platform::Component {
 public:
  static constexpr char ObjectName[] = "AdsRewardHelper";

  // The single utility, or none before its scene object exists (or after it is gone).
  static AdsRewardHelper* Instance();

  // Called in the frame step after a video closed with its reward earned.
  std::function<void()> OnWatchAdsSuccess;
  // Called in the frame step after a video closed without the reward.
  std::function<void()> OnWatchAdsFailed;
  // Called at once, inside ShowVideoAds, when no video was ready; a load is started.
  std::function<void()> OnNoAds;

  // Shows a rewarded video through G::AdsService(), or reports that none is ready.
  void ShowVideoAds();
  void ClearAllEvents();

  // The handlers registered with the ads service (network thread; the text is ignored).
  void onRewardAdReceivedRewards(const std::string& data);
  void onRewardAdClosed(const std::string& data);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::atomic<bool> _isReceivedReward{false};  // the reward event came for the current video
  std::atomic<bool> _isRewardAdClose{false};   // the close event came and awaits the frame step
};

}  // namespace Framework::Service::Ads
