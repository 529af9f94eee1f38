/*
 * Passes an impact through the player's switch, then records it with the current engine and hands
 * it to the process-wide backend. Engine and backend are each optional, and one works without the
 * other.
 */
#include "platform/sdk/haptics.h"

#include "platform/core/engine.h"
#include "platform/core/recent.h"
#include "platform/data/prefs.h"

namespace platform::Haptics {
namespace {

struct ImpactRecord {
  std::vector<HapticImpact> impacts;
};

Backend& BackendSlot() {
  static Backend backend;
  return backend;
}

// Lets Impacts() return a reference even when there is no engine.
const std::vector<HapticImpact> kNone;

}  // namespace

bool IsEnabled() { return PlayerPrefs::GetInt(kEnabledKey, 1) != 0; }

void SetEnabled(bool enabled) { PlayerPrefs::SetInt(kEnabledKey, enabled ? 1 : 0); }

void Impact(HapticStrength strength) {
  if (!IsEnabled()) return;
  if (Engine::HasCurrent()) {
    Engine& e = Engine::Current();
    PushRecent(e.Service<ImpactRecord>().impacts, {strength, e.clock().frameCount});
  }
  // Calling an empty std::function would throw, so an unset backend is skipped.
  if (BackendSlot()) BackendSlot()(strength);
}

const std::vector<HapticImpact>& Impacts() {
  return Engine::HasCurrent() ? Engine::Current().Service<ImpactRecord>().impacts : kNone;
}

int ImpactCount() { return static_cast<int>(Impacts().size()); }

void ClearImpacts() {
  if (Engine::HasCurrent()) Engine::Current().Service<ImpactRecord>().impacts.clear();
}

Backend SetBackend(Backend backend) {
  // Taken out before the slot is overwritten, so the caller can restore it later.
  Backend previous = std::move(BackendSlot());
  BackendSlot() = std::move(backend);
  return previous;
}

}  // namespace platform::Haptics
