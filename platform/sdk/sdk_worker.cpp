#include "platform/sdk/sdk_worker.h"

#include <memory>
#include <mutex>

namespace platform::sdk {
namespace {

struct Holder {
  std::mutex mutex;
  std::unique_ptr<Worker> worker;
};
Holder& H() {
  static auto* holder = new Holder();  // a job may post while the program exits
  return *holder;
}

}  // namespace

void PostToSdkWorker(std::function<void()> job, double delaySeconds) {
  std::lock_guard lock(H().mutex);
  if (!H().worker) H().worker = MakeWorker("app-sdk");
  H().worker->Post(std::move(job), delaySeconds);
}

void StopSdkWorker() {
  std::unique_ptr<Worker> stopping;
  {
    std::lock_guard lock(H().mutex);
    stopping = std::move(H().worker);
  }
  stopping.reset();  // outside the lock: the running job may still post
}

}  // namespace platform::sdk
