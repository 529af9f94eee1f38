// The worker on which the app SDK stand-ins complete their asynchronous calls
// (dependency fixes, remote configuration fetches). Made on first use.
#pragma once

#include <functional>

#include "platform/core/worker.h"

namespace platform::sdk {

// Runs `job` on the worker after `delaySeconds` of real time.
void PostToSdkWorker(std::function<void()> job, double delaySeconds = 0);
// Drops the jobs not yet begun and waits for the one running (unless called from it);
// the next post starts a new worker. The program calls it before it exits, so nothing
// of the worker outlives what its jobs use.
void StopSdkWorker();

}  // namespace platform::sdk
