/*
 * Runs each sequence as a stack of nested routines, the innermost on top. Start runs a new
 * sequence at once up to its first wait, which Step records in the CoroutineState as a wait kind,
 * an earliest frame and, where needed, a time or a handle. The update and end-of-frame passes call
 * Step again when that wait is over. Stop and StopOwnedBy only mark states done, and Compact
 * removes them from _running after a pass.
 */
#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scratch.h"

namespace platform {

namespace {
constexpr double kTimeSlack = 1e-9;  // float frame steps summed in double
}

Coroutine Scheduler::Start(GameObject& owner, Routine routine) {
  auto state = std::make_shared<CoroutineState>();
  if (!owner.activeInHierarchy()) {
    Log::Warning("sequence not started: object \"" + owner.name() + "\" is inactive");
    state->done = true;
    return Coroutine(state);
  }
  state->ownerId = owner.id();
  state->stack.push_back(std::move(routine));
  _running.push_back(state);
  // The first stretch runs before Start returns, so the handle may already be done.
  Step(state);
  return Coroutine(state);
}

// A routine that is executing cannot have its frame destroyed under it, so while `running` is set
// the stack is left for Step to clear once MoveNext returns.
void Scheduler::Finish(CoroutineState& state) {
  state.done = true;
  if (!state.running) state.stack.clear();
}

void Scheduler::Stop(const Coroutine& handle) {
  if (handle.State()) Finish(*handle.State());
}

// Nothing is erased from _running here, and a pass under way skips these states because they are
// done.
void Scheduler::StopOwnedBy(std::uint64_t ownerId) {
  for (const auto& state : _running) {
    if (!state->done && state->ownerId == ownerId) Finish(*state);
  }
}

void Scheduler::Step(const std::shared_ptr<CoroutineState>& state) {
  const Clock& clock = _engine.clock();
  while (!state->done) {
    bool alive = false;
    state->running = true;
    try {
      alive = state->stack.back().MoveNext();
    } catch (const std::exception& e) {
      // Reset before Finish, which would otherwise keep the stack. An error in a nested routine
      // ends the whole sequence; the outer routines do not get to catch it.
      state->running = false;
      Log::Error(std::string("sequence ended by an error: ") + e.what());
      Finish(*state);
      return;
    } catch (...) {
      state->running = false;
      Log::Error("sequence ended by an unknown error");
      Finish(*state);
      return;
    }
    state->running = false;
    if (state->done) {  // stopped from inside its own step
      state->stack.clear();
      return;
    }
    if (!alive) {
      state->stack.pop_back();
      if (state->stack.empty()) {
        Finish(*state);
        return;
      }
      continue;  // the outer routine goes on in the same pass
    }
    Yielded& y = state->stack.back().Current();
    // The default for all waits: even WaitForSeconds{0} yielded in frame 10 resumes in frame 11 at
    // the earliest.
    state->readyFrame = clock.frameCount + 1;
    switch (y.kind()) {
      case Yielded::Kind::Nested: {
        std::unique_ptr<Routine> nested = y.TakeNested();
        // The loop goes on at once, so the nested routine starts in this same pass; an empty one
        // is skipped and the outer routine continues.
        if (nested && nested->IsValid()) state->stack.push_back(std::move(*nested));
        continue;
      }
      case Yielded::Kind::Handle:
        if (y.handle().IsDone()) continue;
        state->wait = CoroutineState::Wait::Handle;
        state->waitingFor = y.handle();
        return;
      case Yielded::Kind::EndOfFrame:
        state->wait = CoroutineState::Wait::EndOfFrame;
        // Asked for during the end-of-frame pass itself: that means the next frame's end.
        state->readyFrame = _inEndOfFramePass ? clock.frameCount + 1 : clock.frameCount;
        return;
      case Yielded::Kind::Seconds:
        state->wait = CoroutineState::Wait::GameTime;
        // Counted from the clock at the yield: at time 2.0, a wait of 0.5 is over in the first
        // frame whose time reaches 2.5, less kTimeSlack.
        state->resumeAt = clock.time + y.seconds();
        return;
      case Yielded::Kind::RealSeconds:
        state->wait = CoroutineState::Wait::RealTime;
        state->resumeAt = clock.unscaledTime + y.seconds();
        return;
      case Yielded::Kind::None:
      case Yielded::Kind::NextFrame:
      case Yielded::Kind::Value:
        state->wait = CoroutineState::Wait::NextFrame;
        return;
    }
  }
}

bool Scheduler::IsReadyInUpdatePass(const CoroutineState& state) const {
  const Clock& clock = _engine.clock();
  if (state.done || clock.frameCount < state.readyFrame) return false;
  switch (state.wait) {
    case CoroutineState::Wait::NextFrame: return true;
    case CoroutineState::Wait::EndOfFrame: return false;
    case CoroutineState::Wait::GameTime: return clock.time + kTimeSlack >= state.resumeAt;
    case CoroutineState::Wait::RealTime: return clock.unscaledTime + kTimeSlack >= state.resumeAt;
    case CoroutineState::Wait::Handle: return state.waitingFor.IsDone();
  }
  return false;
}

void Scheduler::ResumeUpdatePass() {
  // Sequences started during this pass wait for the next frame (readyFrame), so a
  // snapshot is enough; a second sweep lets waiters on a just-ended sequence go on.
  for (int sweep = 0; sweep < 8; ++sweep) {
    Scratch<std::shared_ptr<CoroutineState>> snapshot(_running);
    bool progressed = false;
    for (const auto& state : snapshot) {
      // Later sweeps serve only handle waiters. One that resumes and waits again has readyFrame
      // set to the next frame, so it does not run twice; a chain still unfinished after eight
      // sweeps goes on next frame.
      if (sweep > 0 && state->wait != CoroutineState::Wait::Handle) continue;
      if (IsReadyInUpdatePass(*state)) {
        Step(state);
        progressed = true;
      }
    }
    if (!progressed) break;
  }
  Compact();
}

void Scheduler::ResumeEndOfFramePass() {
  _inEndOfFramePass = true;
  const std::uint64_t frame = _engine.clock().frameCount;
  Scratch<std::shared_ptr<CoroutineState>> snapshot(_running);
  for (const auto& state : snapshot) {
    if (!state->done && state->wait == CoroutineState::Wait::EndOfFrame && state->readyFrame <= frame) Step(state);
  }
  _inEndOfFramePass = false;
  Compact();
}

void Scheduler::Compact() {
  _running.erase(std::remove_if(_running.begin(), _running.end(),
                                [](const auto& s) { return s->done && !s->running; }),
                 _running.end());
}

// Stopped states can stay listed until the next Compact, so they are left out of the count.
std::size_t Scheduler::RunningCount() const {
  return static_cast<std::size_t>(
      std::count_if(_running.begin(), _running.end(), [](const auto& s) { return !s->done; }));
}

// Handles held elsewhere share the state and report IsDone afterwards.
void Scheduler::Clear() {
  for (const auto& state : _running) Finish(*state);
  _running.clear();
}

}  // namespace platform
