// The rewarded-video rig: an ads service on the stand-in network, started by its own
// routine, and the rewarded-ad utility counting what it reports.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "ads/ads_fixture.h"
#include "ads/ads_reward_helper.h"
#include "ads/ads_service.h"
#include "app/g.h"
#include "platform/core/engine.h"
#include "platform/data/resources.h"
#include "support/wait.h"

class RewardedVideoFixture : public AdsFixture {
 protected:
  using AdsService = Framework::Service::Ads::AdsService;
  using AdsRewardHelper = Framework::Service::Ads::AdsRewardHelper;

  void SetUp() override {
    AdsFixture::SetUp();
    AdsService::ClearAllEvents();
    BeforeServices();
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
  // What must be in place before the services exist (settings, stores).
  virtual void BeforeServices() {}

  // Counts the closes from now on. Added after the utility's own handler, so the close
  // has reached the utility when this one counts it.
  void CountCloses() {
    AdsService::OnRewardedAdClosedEvent.Add(
        Framework::Interface::Ads::AdEventHandler([this](const std::string&) { ++closed_; }));
  }
  // Waits until the network has closed the video (the frame step has not run yet).
  void WaitForClose() { ASSERT_TRUE(testwait::Until([&] { return closed_ > 0; })); }

  platform::Engine engine_;
  std::shared_ptr<AdsService> service_;
  AdsRewardHelper* helper_ = nullptr;
  std::shared_ptr<platform::ResourceProvider> previous_;
  int success_ = 0, failed_ = 0, noAds_ = 0;
  std::atomic<int> closed_{0};
};
