// Workers as threads: one thread per worker, jobs ordered by due time.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/worker.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

struct Job {
  Clock::time_point due;
  std::uint64_t seq;
  std::function<void()> run;
};
struct Later {
  bool operator()(const Job& a, const Job& b) const { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
};

// Shared by the worker object and its thread, so a worker destroyed inside one of its
// own jobs leaves the thread something to finish on.
struct Queue {
  std::string name;
  std::mutex mutex;
  std::condition_variable wake;
  std::priority_queue<Job, std::vector<Job>, Later> jobs;
  std::uint64_t nextSeq = 0;
  bool stopping = false;
};

void Loop(const std::shared_ptr<Queue>& q) {
  std::unique_lock lock(q->mutex);
  while (!q->stopping) {
    if (q->jobs.empty()) {
      q->wake.wait(lock);
      continue;
    }
    if (const Clock::time_point due = q->jobs.top().due; due > Clock::now()) {
      q->wake.wait_until(lock, due);  // a copy: the queue may grow while this waits
      continue;
    }
    std::function<void()> run = std::move(const_cast<Job&>(q->jobs.top()).run);
    q->jobs.pop();
    lock.unlock();
    try {
      run();
    } catch (const std::exception& e) {
      Log::Error("worker " + q->name + ": a job failed: " + e.what());
    } catch (...) {
      Log::Error("worker " + q->name + ": a job failed");
    }
    run = nullptr;  // release what the job held before taking the lock again
    lock.lock();
  }
  while (!q->jobs.empty()) q->jobs.pop();
}

class ThreadWorker final : public Worker {
 public:
  explicit ThreadWorker(std::string name) : _queue(std::make_shared<Queue>()) {
    _queue->name = std::move(name);
    _thread = std::thread([q = _queue] { Loop(q); });
  }

  ~ThreadWorker() override {
    {
      std::lock_guard lock(_queue->mutex);
      _queue->stopping = true;
    }
    _queue->wake.notify_all();
    if (std::this_thread::get_id() == _thread.get_id()) {
      _thread.detach();  // let go inside one of its own jobs: the loop ends after it
    } else {
      _thread.join();
    }
  }

  void Post(std::function<void()> job, double delaySeconds) override {
    const auto delay = std::chrono::duration<double>(delaySeconds > 0 ? delaySeconds : 0);
    const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(delay);
    {
      std::lock_guard lock(_queue->mutex);
      _queue->jobs.push(Job{due, _queue->nextSeq++, std::move(job)});
    }
    _queue->wake.notify_all();
  }

  bool InWorker() const override { return std::this_thread::get_id() == _thread.get_id(); }

 private:
  std::shared_ptr<Queue> _queue;
  std::thread _thread;
};

}  // namespace

std::unique_ptr<Worker> MakeWorker(std::string name) { return std::make_unique<ThreadWorker>(std::move(name)); }

bool WorkersHaveThreads() { return true; }

}  // namespace platform
