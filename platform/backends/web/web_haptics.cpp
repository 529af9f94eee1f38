/*
 * Turns each haptic strength into a single vibration whose length stands in for force: 10, 20 or
 * 40 milliseconds, doubling at each step.
 */
#include "platform/backends/web/web_glue.h"
#include "platform/backends/web/web_host.h"
#include "platform/sdk/haptics.h"

namespace platform::web {

void InstallVibration() {
  Haptics::SetBackend([](HapticStrength strength) {
    switch (strength) {
      case HapticStrength::Light: web_vibrate(10); break;
      case HapticStrength::Medium: web_vibrate(20); break;
      case HapticStrength::Heavy: web_vibrate(40); break;
    }
  });
}

}  // namespace platform::web
