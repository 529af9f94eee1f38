/*
 * Gives services a default start-up sequence that lasts one end-of-frame wait.
 */
#include "app/service.h"

namespace Framework::Service {

platform::Routine BaseService::Initialize() { co_yield platform::WaitForEndOfFrame{}; }

}  // namespace Framework::Service
