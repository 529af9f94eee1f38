#include <gtest/gtest.h>

#include <thread>

#include "ads/ads_fixture.h"
#include "ads/ads_reward_helper.h"
#include "ads/ads_service.h"
#include "app/g.h"
#include "platform/core/engine.h"
#include "platform/data/resources.h"
#include "support/wait.h"

using namespace Framework::Service::Ads;
namespace MA = platform::MobileAds;

namespace {

class AdsRewardHelperTest : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    AdsService::ClearAllEvents();
    previous_ = platform::Resources::SetProvider(std::make_shared<platform::FolderResourceProvider>(TESSARY_ASSETS_DIR));
    service_ = std::make_shared<AdsService>();
    G::SetAdsService(service_);
    platform::GameObject* object = engine_.CreateObject(AdsRewardHelper::ObjectName);
    helper_ = object->AddComponent<AdsRewardHelper>();
    object->StartCoroutine(service_->Initialize());
    engine_.Tick(1.0f / 60);
    helper_->OnWatchAdsSuccess = [this] { ++success_; };
    helper_->OnWatchAdsFailed = [this] { ++failed_; };
    helper_->OnNoAds = [this] { ++noAds_; };
  }
  void TearDown() override {
    AdsFixture::TearDown();  // the network's thread is gone before the service goes
    AdsService::ClearAllEvents();
    G::Reset();
    platform::Resources::SetProvider(previous_);
  }
  void LoadVideo() {
    service_->LoadRewardedAd();
    ASSERT_TRUE(testwait::Until([&] { return service_->IsRewardedAdLoaded(); }));
  }
  // Waits until the network has closed the video (the frame step has not run yet).
  void WaitForClose() {
    ASSERT_TRUE(testwait::Until([&] { return closed_ > 0; }));
  }
  void CountCloses() {
    AdsService::OnRewardedAdClosedEvent.Add(
        Framework::Interface::Ads::AdEventHandler([this](const std::string&) { ++closed_; }));
  }

  platform::Engine engine_;
  std::shared_ptr<AdsService> service_;
  AdsRewardHelper* helper_ = nullptr;
  std::shared_ptr<platform::ResourceProvider> previous_;
  int success_ = 0, failed_ = 0, noAds_ = 0;
  std::atomic<int> closed_{0};
};

TEST_F(AdsRewardHelperTest, AVideoThatRewardsGivesOneSuccessOnTheNextFrameStep) {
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
  std::thread network([] {
    AdsService::OnRewardedAdClosedEvent.Invoke("adapter");
    AdsService::OnRewardedAdReceivedRewardEvent.Invoke("adapter");
  });
  network.join();
  engine_.Run(2);
  EXPECT_EQ(failed_, 1);
  EXPECT_EQ(success_, 0);

  // The real video ends later: nobody listens any more.
  CountCloses();
  MA::CloseOverlay();
  WaitForClose();
  engine_.Run(2);
  EXPECT_EQ(failed_ + success_, 1);
}

TEST_F(AdsRewardHelperTest, NoVideoReadyReportsAtOnceAndStartsALoad) {
  helper_->ShowVideoAds();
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
  platform::ObjectRef<platform::GameObject> ref(second);
  engine_.Tick(1.0f / 60);
  EXPECT_FALSE(ref.IsAlive());
  EXPECT_EQ(AdsRewardHelper::Instance(), helper_);
}

}  // namespace
