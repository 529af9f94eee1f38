// The crash-reporting service of the registry: initialises the crash-reporting SDK,
// then waits for the end of the frame once. Beside it, the SDK's initialiser object
// that start-up keeps for the whole run.
#pragma once

#include "app/service.h"
#include "platform/core/game_object.h"

namespace Framework::Interface {
class ICrashlyticService : public virtual IService {};
}  // namespace Framework::Interface

namespace Framework::Service {

class FabricCrashlyticService : public BaseService, public Framework::Interface::ICrashlyticService {
 public:
  platform::Routine Initialize() override;
};

// The crash-reporting SDK's initialiser component: on the surviving "Crashlytic"
// object it readies the SDK's crash handler (the stand-in only logs it).
class CrashlyticsInitializer : public platform::Component {
 public:
  void Awake() override;
};

}  // namespace Framework::Service
