/*
 * Checks that haptic impacts are recorded and passed to the device only while enabled, that the
 * switch is stored in the preferences, and that a new engine starts with an empty record.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/sdk/haptics.h"
#include "platform/data/prefs.h"

using namespace platform;

namespace {

TEST(HapticsTest, ImpactsAreRecordedWithTheirFrameWhileEnabled) {
  PlayerPrefs::UseMemory();
  Engine engine;
  int device = 0;
  Haptics::SetBackend([&](HapticStrength) { ++device; });
  EXPECT_TRUE(Haptics::IsEnabled());  // absent key: on
  engine.Run(2);
  Haptics::Impact(HapticStrength::Medium);
  ASSERT_EQ(Haptics::ImpactCount(), 1);
  EXPECT_EQ(Haptics::Impacts()[0].frame, 2u);
  EXPECT_EQ(Haptics::Impacts()[0].strength, HapticStrength::Medium);

  Haptics::SetEnabled(false);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(PlayerPrefs::GetInt("is_enable_haptic", -1), 0);
  Haptics::Impact();
  EXPECT_EQ(Haptics::ImpactCount(), 1);
  EXPECT_EQ(device, 1);

  Haptics::SetEnabled(true);
  EXPECT_EQ(PlayerPrefs::GetInt("is_enable_haptic", -1), 1);
  Haptics::Impact();
  EXPECT_EQ(device, 2);
  // The handler refers to the local `device`, so it is removed before that variable goes out of
  // scope.
  Haptics::SetBackend(nullptr);
}

TEST(HapticsTest, AFreshEngineStartsWithNoImpacts) {
  PlayerPrefs::UseMemory();
  {
    Engine first;
    Haptics::Impact();
  }
  Engine second;
  EXPECT_EQ(Haptics::ImpactCount(), 0);
}

}  // namespace
