// The web workers' jobs for a test that blocks while it waits for them: a blocked
// program gives the browser (or Node) no turn to run its deferred callbacks.
#pragma once

namespace platform::web {

// Runs, on the caller's stack, every worker job that is due, earliest first (jobs due
// at the same time in the order they were posted); jobs these post wait for the next
// call. Each job still runs once: its own callback then finds it gone.
void RunDueWorkerJobs();

}  // namespace platform::web
