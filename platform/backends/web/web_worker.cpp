// Workers on the web, which has no threads: a job runs as a deferred browser callback
// (setTimeout) between frames, after its delay. Compiled only by the web build.
#ifdef __EMSCRIPTEN__

#include "platform/backends/web/web_worker.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <cstdint>
#include <exception>
#include <map>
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
  double due = 0;  // emscripten_get_now() milliseconds
};

// Every worker's jobs not yet run, by the order they were posted; a job's callback
// carries its number. Never destroyed: jobs left at exit are not run, and what they
// hold is not torn down after the rest of the program.
std::map<std::uintptr_t, Pending>& Queue() {
  static auto* queue = new std::map<std::uintptr_t, Pending>;
  return *queue;
}
std::uintptr_t nextNumber = 1;

void Run(Pending pending) {
  const std::shared_ptr<Shared>& shared = pending.shared;
  if (!shared->alive) return;
  ++shared->running;
  try {
    pending.job();
  } catch (const std::exception& e) {
    Log::Error("worker " + shared->name + ": a job failed: " + e.what());
  } catch (...) {
    Log::Error("worker " + shared->name + ": a job failed");
  }
  --shared->running;
}

// Takes the job out of the queue before it runs: it may post, or destroy its worker.
void RunQueued(std::map<std::uintptr_t, Pending>::iterator it) {
  Pending pending = std::move(it->second);
  Queue().erase(it);
  Run(std::move(pending));
}

void OnTimeout(void* data) {
  auto it = Queue().find(reinterpret_cast<std::uintptr_t>(data));
  if (it != Queue().end()) RunQueued(it);
}

class BrowserWorker final : public Worker {
 public:
  explicit BrowserWorker(std::string name) : _shared(std::make_shared<Shared>()) { _shared->name = std::move(name); }
  ~BrowserWorker() override { _shared->alive = false; }

  void Post(std::function<void()> job, double delaySeconds) override {
    const double delay = delaySeconds > 0 ? delaySeconds * 1000.0 : 0.0;
    const std::uintptr_t number = nextNumber++;
    Queue().emplace(number, Pending{_shared, std::move(job), emscripten_get_now() + delay});
    emscripten_set_timeout(OnTimeout, delay, reinterpret_cast<void*>(number));
  }

  bool InWorker() const override { return _shared->running > 0; }

 private:
  std::shared_ptr<Shared> _shared;
};

}  // namespace

std::unique_ptr<Worker> MakeWorker(std::string name) { return std::make_unique<BrowserWorker>(std::move(name)); }

bool WorkersHaveThreads() { return false; }

void web::RunDueWorkerJobs() {
  const std::uintptr_t postedBefore = nextNumber;
  for (;;) {
    const double now = emscripten_get_now();
    auto first = Queue().end();
    for (auto it = Queue().begin(); it != Queue().end() && it->first < postedBefore; ++it) {
      if (it->second.due <= now && (first == Queue().end() || it->second.due < first->second.due)) first = it;
    }
    if (first == Queue().end()) return;
    RunQueued(first);
  }
}

}  // namespace platform

#endif  // __EMSCRIPTEN__
