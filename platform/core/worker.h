// Work that runs off the frame loop: the ads network's events, HTTP transfers. Natively
// a worker is a thread of its own; on the web, which has no threads, its jobs run as
// deferred browser callbacks between frames. Either way a job never runs inside the
// call that posted it, so callers see the same ordering on every backend.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

class Worker {
 public:
  virtual ~Worker() = default;
  // Runs `job` once `delaySeconds` of real time have passed; jobs due at the same time
  // run in the order they were posted. Safe from any thread, also from a job. A job's
  // error is logged and the worker carries on.
  virtual void Post(std::function<void()> job, double delaySeconds = 0) = 0;
  // True inside one of this worker's jobs.
  virtual bool InWorker() const = 0;
};

// A new worker (the backend's kind). Destroying it drops the jobs not yet begun and
// waits for the one running, unless called from that job.
std::unique_ptr<Worker> MakeWorker(std::string name);

// True where a worker is a thread of its own, so a long job holds no frame up; false on
// the web, where a job runs between two frames on the page's one thread and a long one
// delays the next frame.
bool WorkersHaveThreads();

}  // namespace platform
