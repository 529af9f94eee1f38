#include "app/fabric_crashlytic_service.h"

#include "platform/sdk/crashlytics.h"

namespace Framework::Service {

platform::Routine FabricCrashlyticService::Initialize() {
  platform::Crashlytics::Initialize();
  return BaseService::Initialize();
}

}  // namespace Framework::Service
