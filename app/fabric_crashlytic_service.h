// The crash-reporting service of the registry: initialises the crash-reporting SDK,
// then waits for the end of the frame once.
#pragma once

#include "app/service.h"

namespace Framework::Interface {
class ICrashlyticService : public virtual IService {};
}  // namespace Framework::Interface

namespace Framework::Service {

class FabricCrashlyticService : public BaseService, public Framework::Interface::ICrashlyticService {
 public:
  platform::Routine Initialize() override;
};

}  // namespace Framework::Service
