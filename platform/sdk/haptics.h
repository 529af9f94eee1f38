// Haptic feedback: short impacts, switched on and off by the player. The switch lives
// in the preference store under "is_enable_haptic" (1 on, 0 off; on when absent).
// Impacts are recorded per engine, with the frame they happened in, so tests can read
// them; a backend hook makes the device vibrate.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

enum class HapticStrength { Light, Medium, Heavy };

struct HapticImpact {
  HapticStrength strength;
  std::uint64_t frame;  // the engine's frame count when it happened
};

namespace Haptics {

inline constexpr const char* kEnabledKey = "is_enable_haptic";

bool IsEnabled();
// Writes the key (the caller saves the store when the change must survive).
void SetEnabled(bool enabled);

// One impact; does nothing while disabled.
void Impact(HapticStrength strength = HapticStrength::Medium);

// Impacts made while the current engine ran, the last few hundred (none without an
// engine).
const std::vector<HapticImpact>& Impacts();
int ImpactCount();
void ClearImpacts();

// Where impacts go on a device; empty: nowhere. Process-wide.
using Backend = std::function<void(HapticStrength)>;
Backend SetBackend(Backend backend);  // returns the previous one

}  // namespace Haptics
}  // namespace platform
