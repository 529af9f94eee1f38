/*
 * Starts the crash-reporting SDK in the call itself, before the returned routine, BaseService's
 * one-frame wait, is first resumed.
 */
#include "app/fabric_crashlytic_service.h"

#include "platform/core/log.h"
#include "platform/sdk/crash_reporting.h"

namespace Framework::Service {

platform::Routine FabricCrashlyticService::Initialize() {
  platform::CrashReporting::Initialize();
  return BaseService::Initialize();
}

void CrashlyticsInitializer::Awake() { platform::Log::Info("crash reporting: initialiser ready"); }

}  // namespace Framework::Service
