// Workers on the web, which has no threads: a job runs as a deferred browser callback
// (setTimeout) between frames, after its delay. Compiled only by the web build.
#ifdef __EMSCRIPTEN__

#include <emscripten/eventloop.h>

#include <exception>
#include <memory>

#include "platform/core/log.h"
#include "platform/core/worker.h"

namespace platform {
namespace {

struct Shared {
  std::string name;
  bool alive = true;  // cleared when the worker goes: its pending jobs then do nothing
  int running = 0;    // jobs of this worker on the stack
};

struct Pending {
  std::shared_ptr<Shared> shared;
  std::function<void()> job;
};

void RunPending(void* data) {
  std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
  const std::shared_ptr<Shared> shared = pending->shared;
  if (!shared->alive) return;
  ++shared->running;
  try {
    pending->job();
  } catch (const std::exception& e) {
    Log::Error("worker " + shared->name + ": a job failed: " + e.what());
  } catch (...) {
    Log::Error("worker " + shared->name + ": a job failed");
  }
  --shared->running;
}

class BrowserWorker final : public Worker {
 public:
  explicit BrowserWorker(std::string name) : _shared(std::make_shared<Shared>()) { _shared->name = std::move(name); }
  ~BrowserWorker() override { _shared->alive = false; }

  void Post(std::function<void()> job, double delaySeconds) override {
    auto* pending = new Pending{_shared, std::move(job)};
    emscripten_set_timeout(RunPending, delaySeconds > 0 ? delaySeconds * 1000.0 : 0.0, pending);
  }

  bool InWorker() const override { return _shared->running > 0; }

 private:
  std::shared_ptr<Shared> _shared;
};

}  // namespace

std::unique_ptr<Worker> MakeWorker(std::string name) { return std::make_unique<BrowserWorker>(std::move(name)); }

}  // namespace platform

#endif  // __EMSCRIPTEN__
