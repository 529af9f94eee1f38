// The worker on which the app SDK stand-ins complete their asynchronous calls
// (dependency fixes, remote configuration fetches). Made on first use; kept to the end.
#pragma once

#include "platform/core/worker.h"

namespace platform::sdk {

Worker& SdkWorker();

}  // namespace platform::sdk
