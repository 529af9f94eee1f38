/*
 * Counts initialise calls in one process-wide counter, which answers both whether and how often
 * the call was made; the component's wake-up leaves it alone.
 */
#include "platform/sdk/crashlytics.h"

#include "platform/core/log.h"

namespace platform {

namespace {
int& Count() {
  static int count = 0;
  return count;
}
}  // namespace

void Crashlytics::Initialize() {
  ++Count();
  Log::Info("Crashlytics: initialised (reports stay on this device)");
}

bool Crashlytics::IsInitialized() { return Count() > 0; }
int Crashlytics::InitializeCount() { return Count(); }

void CrashlyticsInitializer::Awake() { Log::Info("Crashlytics: initialiser awake"); }

}  // namespace platform
