/*
 * Checks that a rewarded video ends in one outcome, success or failure, delivered on the engine's
 * thread. ShowVideoAds subscribes the helper to the service's events, the network raises them on
 * its own thread, and the helper reports the result on a later frame. The tests therefore wait for
 * the close first and tick the engine afterwards. A video of 0.3 seconds runs to its reward, while
 * one of 30 seconds stays open until the test closes it.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "ads/rewarded_fixture.h"
#include "platform/core/worker.h"

using namespace Framework::Service::Ads;
namespace MA = platform::MobileAds;

namespace {

class AdsRewardHelperTest : public RewardedVideoFixture {
 protected:
  // A failed ASSERT here returns from this function only; the calling test carries on.
  void LoadVideo() {
    service_->LoadRewardedAd();
    ASSERT_TRUE(testwait::Until([&] { return service_->IsRewardedAdLoaded(); }));
  }
};

TEST_F(AdsRewardHelperTest, AVideoThatRewardsGivesOneSuccessOnTheNextFrameStep) {
  // The length leaves time to add the counting handler before the close arrives.
  Configure([](platform::sdk::ServicesConfig& c) { c.adsVideoSeconds = 0.3; });
  LoadVideo();
  helper_->ShowVideoAds();
  CountCloses();  // after the helper's handler: it has run when this one runs
  WaitForClose();
  EXPECT_EQ(success_, 0) << "nothing on the network's thread";
  engine_.Tick(1.0f / 60);
  EXPECT_EQ(success_, 1);
  EXPECT_EQ(failed_, 0);
  engine_.Run(5);
  EXPECT_EQ(success_, 1) << "once";
  // The one handler left is the test's own, added by CountCloses.
  EXPECT_EQ(AdsService::OnRewardedAdClosedEvent.Count(), 1u) << "the helper's handlers were removed";
  EXPECT_TRUE(testwait::Until([&] { return service_->IsRewardedAdLoaded(); })) << "the next video loads";
}

TEST_F(AdsRewardHelperTest, AVideoClosedBeforeItsEndGivesOneFailure) {
  Configure([](platform::sdk::ServicesConfig& c) { c.adsVideoSeconds = 30; });
  LoadVideo();
  helper_->ShowVideoAds();
  CountCloses();  // after the helper's handler: it has run when this one runs
  ASSERT_TRUE(MA::CurrentOverlay().Showing());
  MA::CloseOverlay();
  WaitForClose();
  engine_.Run(2);
  EXPECT_EQ(failed_, 1);
  EXPECT_EQ(success_, 0);
}

TEST_F(AdsRewardHelperTest, ARewardThatComesAfterTheCloseIsNotCounted) {
  Configure([](platform::sdk::ServicesConfig& c) { c.adsVideoSeconds = 30; });
  LoadVideo();
  helper_->ShowVideoAds();
  // The close, then the reward, from the network's side.
  auto network = platform::MakeWorker("network");
  // Set on the worker and read on the test's thread, hence atomic.
  std::atomic<bool> raised{false};
  network->Post([&] {
    AdsService::OnRewardedAdClosedEvent.Invoke("adapter");
    // Both events are raised before any frame runs, so the outcome has to be fixed at the close
    // and not at the next tick.
    AdsService::OnRewardedAdReceivedRewardEvent.Invoke("adapter");
    raised = true;
  });
  ASSERT_TRUE(testwait::Until([&] { return raised.load(); }));
  network.reset();
  engine_.Run(2);
  EXPECT_EQ(failed_, 1);
  EXPECT_EQ(success_, 0);

  // The real video ends later: nobody listens any more.
  CountCloses();
  // The first close was raised by hand, so the overlay is still open and now sends a real one.
  MA::CloseOverlay();
  WaitForClose();
  engine_.Run(2);
  EXPECT_EQ(failed_ + success_, 1);
}

TEST_F(AdsRewardHelperTest, NoVideoReadyReportsAtOnceAndStartsALoad) {
  helper_->ShowVideoAds();
  // This report comes within the call itself, before any frame has run.
  EXPECT_EQ(noAds_, 1);
  EXPECT_FALSE(MA::CurrentOverlay().Showing());
  EXPECT_TRUE(testwait::Until([&] { return service_->IsRewardedAdLoaded(); }));
  engine_.Run(2);
  EXPECT_EQ(success_ + failed_, 0);
}

TEST_F(AdsRewardHelperTest, WithItsCallbacksClearedACloseIsConsumedSilently) {
  Configure([](platform::sdk::ServicesConfig& c) { c.adsVideoSeconds = 0.3; });
  LoadVideo();
  helper_->ShowVideoAds();
  CountCloses();  // after the helper's handler: it has run when this one runs
  helper_->ClearAllEvents();
  WaitForClose();
  engine_.Run(2);
  EXPECT_EQ(success_ + failed_, 0);
  // The flags were consumed: later frames stay silent once callbacks return.
  helper_->OnWatchAdsSuccess = [this] { ++success_; };
  engine_.Run(2);
  EXPECT_EQ(success_, 0);
}

TEST_F(AdsRewardHelperTest, ASecondHelperDestroysItselfAndTheFirstSurvivesSceneChanges) {
  EXPECT_EQ(AdsRewardHelper::Instance(), helper_);
  EXPECT_EQ(helper_->gameObject().sceneHandle(), 0) << "the surviving scene";
  platform::GameObject* second = engine_.CreateObject(AdsRewardHelper::ObjectName);
  second->AddComponent<AdsRewardHelper>();
  // Destruction happens during the tick, after which the raw pointer must not be used; the
  // reference can still be asked whether the object lives.
  platform::ObjectRef<platform::GameObject> ref(second);
  engine_.Tick(1.0f / 60);
  EXPECT_FALSE(ref.IsAlive());
  EXPECT_EQ(AdsRewardHelper::Instance(), helper_);
}

}  // namespace
