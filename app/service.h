// Services of the registry start with a timed sequence that the caller runs and waits
// for. BaseService's sequence waits for the end of the current frame once and ends.
#pragma once

#include "platform/core/routine.h"

namespace Framework::Interface {

class IService {
 public:
  virtual ~IService() = default;
  virtual platform::Routine Initialize() = 0;
};

}  // namespace Framework::Interface

namespace Framework::Service {

class BaseService : public virtual Framework::Interface::IService {
 public:
  platform::Routine Initialize() override;
};

}  // namespace Framework::Service
