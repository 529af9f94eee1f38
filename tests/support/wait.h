// Waiting in real time for what another thread does (the ads network, HTTP fetches).
// On the web, where workers are deferred callbacks that a waiting test would block,
// the wait runs the jobs that are due itself.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "platform/core/engine.h"
#ifdef __EMSCRIPTEN__
#include "platform/backends/web/web_worker.h"
#endif

namespace testwait {

// Gives the workers their turn where they have no thread of their own.
inline void RunWorkers() {
#ifdef __EMSCRIPTEN__
  platform::web::RunDueWorkerJobs();
#endif
}

// Polls `done` until it holds or `seconds` of real time pass; with an engine, runs one
// frame per poll so frame-thread hand-overs happen. Returns done().
inline bool Until(const std::function<bool()>& done, double seconds = 5.0, platform::Engine* engine = nullptr) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    RunWorkers();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return done();
    if (engine) engine->Tick(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Lets `seconds` of real time pass, running frames if an engine is given.
inline void For(double seconds, platform::Engine* engine = nullptr) {
  Until([] { return false; }, seconds, engine);
}

}  // namespace testwait
