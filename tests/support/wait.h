// Waiting in real time for what another thread does (the ads network, HTTP fetches).
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "platform/core/engine.h"

namespace testwait {

// Polls `done` until it holds or `seconds` of real time pass; with an engine, runs one
// frame per poll so frame-thread hand-overs happen. Returns done().
inline bool Until(const std::function<bool()>& done, double seconds = 5.0, platform::Engine* engine = nullptr) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return done();
    if (engine) engine->Tick(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Lets `seconds` of real time pass, running frames if an engine is given.
inline void For(double seconds, platform::Engine* engine = nullptr) {
  Until([] { return false; }, seconds, engine);
}

}  // namespace testwait
