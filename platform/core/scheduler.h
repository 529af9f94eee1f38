// The scheduler of timed sequences. Owned by the Engine; game code reaches it through
// GameObject::StartCoroutine and Component::StartCoroutine.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/routine.h"

namespace platform {

class GameObject;

struct CoroutineState {
  enum class Wait { NextFrame, EndOfFrame, GameTime, RealTime, Handle };

  std::uint64_t ownerId = 0;      // the owning scene object
  std::vector<Routine> stack;     // nested routines, innermost last
  Wait wait = Wait::NextFrame;
  double resumeAt = 0;            // seconds, game or real time by `wait`
  std::uint64_t readyFrame = 0;   // first frame in which a next-frame wait may resume
  Coroutine waitingFor;
  bool done = false;
  bool running = false;           // inside MoveNext: stopping now would free the frame in use
};

class Engine;

class Scheduler {
 public:
  explicit Scheduler(Engine& engine) : _engine(engine) {}
  // Starts `routine` on the owner and runs it to its first yield, inside this call.
  Coroutine Start(GameObject& owner, Routine routine);
  // Ends a sequence; safe from inside the sequence itself.
  void Stop(const Coroutine& handle);
  // Ends every sequence of an owner (it was destroyed or deactivated).
  void StopOwnedBy(std::uint64_t ownerId);

  // Frame passes (see Engine::Tick for the order).
  void ResumeUpdatePass();
  void ResumeEndOfFramePass();

  std::size_t RunningCount() const;
  void Clear();

 private:
  // Runs the sequence until it waits or ends.
  void Step(const std::shared_ptr<CoroutineState>& state);
  bool IsReadyInUpdatePass(const CoroutineState& state) const;
  void Finish(CoroutineState& state);
  void Compact();

  Engine& _engine;
  std::vector<std::shared_ptr<CoroutineState>> _running;
  bool _inEndOfFramePass = false;
};

}  // namespace platform
