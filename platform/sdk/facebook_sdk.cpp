/*
 * Remembers in one process-wide flag that initialisation was asked for; nothing clears it, and a
 * repeated call just logs again.
 */
#include "platform/sdk/facebook_sdk.h"

#include "platform/core/log.h"

namespace platform {

namespace {
bool& Initialized() {
  static bool initialized = false;
  return initialized;
}
}  // namespace

void FacebookSdk::Init() {
  Initialized() = true;
  Log::Info("Facebook SDK: initialised");
}

bool FacebookSdk::IsInitialized() { return Initialized(); }

}  // namespace platform
