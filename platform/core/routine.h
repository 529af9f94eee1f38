// Timed sequences: C++20 coroutines that the engine's scheduler resumes on the main
// loop. A routine body is `platform::Routine f() { ...; co_yield WaitForSeconds{0.5f}; ... }`.
//
// What a routine may yield, and what it then waits for:
//   WaitForNextFrame{} (or any plain value)  the next frame's sequence pass
//   WaitForEndOfFrame{}                        the end of the current frame, after drawing
//   WaitForSeconds{s}                          s seconds of game time (scaled)
//   WaitForSecondsRealtime{s}                  s seconds of real time
//   another Routine                            runs it nested, to its end
//   a Coroutine handle                         until that running sequence has ended
// A routine is lazy: nothing of it runs until it is started on an owner (see
// GameObject::StartCoroutine) or stepped by hand with MoveNext().
#pragma once

#include <any>
#include <exception>
#include <memory>
#include <utility>

#include "platform/core/coro.h"

namespace platform {

struct WaitForNextFrame {};
struct WaitForEndOfFrame {};
struct WaitForSeconds {
  float seconds;  // game time
};
struct WaitForSecondsRealtime {
  float seconds;  // real time, ignores the time scale
};

struct CoroutineState;
class Routine;

// A handle to a sequence running on the scheduler.
class Coroutine {
 public:
  Coroutine() = default;
  explicit Coroutine(std::shared_ptr<CoroutineState> state) : _state(std::move(state)) {}
  // True once the sequence has ended: finished, failed, stopped or lost its owner.
  // An empty handle counts as ended.
  bool IsDone() const;
  bool IsValid() const { return _state != nullptr; }
  const std::shared_ptr<CoroutineState>& State() const { return _state; }

 private:
  std::shared_ptr<CoroutineState> _state;
};

// The last thing a routine yielded.
class Yielded {
 public:
  enum class Kind { None, NextFrame, EndOfFrame, Seconds, RealSeconds, Nested, Handle, Value };

  Kind kind() const { return _kind; }
  float seconds() const { return _seconds; }
  const std::any& value() const { return _value; }
  const Coroutine& handle() const { return _handle; }
  // The nested routine; taking it leaves this yielded value empty.
  std::unique_ptr<Routine> TakeNested() { return std::move(_nested); }
  bool HasValue() const { return _kind == Kind::Value && _value.has_value(); }

  void Set(Kind kind, float seconds = 0) {
    Reset();
    _kind = kind;
    _seconds = seconds;
  }
  void SetValue(std::any value) {
    Reset();
    _kind = Kind::Value;
    _value = std::move(value);
  }
  void SetNested(std::unique_ptr<Routine> nested);
  void SetHandle(Coroutine handle) {
    Reset();
    _kind = Kind::Handle;
    _handle = std::move(handle);
  }
  // Copies `other` (a nested routine cannot be copied and is moved instead).
  void TakeFrom(Yielded& other);

 private:
  void Reset();
  Kind _kind = Kind::None;
  float _seconds = 0;
  std::any _value;
  Coroutine _handle;
  std::unique_ptr<Routine> _nested;
};

class Routine {
 public:
  struct promise_type {
    Yielded current;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    coro::suspend_always yield_value(WaitForNextFrame) {
      current.Set(Yielded::Kind::NextFrame);
      return {};
    }
    coro::suspend_always yield_value(WaitForEndOfFrame) {
      current.Set(Yielded::Kind::EndOfFrame);
      return {};
    }
    coro::suspend_always yield_value(WaitForSeconds w) {
      current.Set(Yielded::Kind::Seconds, w.seconds);
      return {};
    }
    coro::suspend_always yield_value(WaitForSecondsRealtime w) {
      current.Set(Yielded::Kind::RealSeconds, w.seconds);
      return {};
    }
    coro::suspend_always yield_value(Routine&& nested) {
      current.SetNested(std::make_unique<Routine>(std::move(nested)));
      return {};
    }
    coro::suspend_always yield_value(Coroutine handle) {
      current.SetHandle(std::move(handle));
      return {};
    }
    // Forwards another routine's yield unchanged (wrappers that drive an inner routine).
    coro::suspend_always yield_value(Yielded& forwarded) {
      current.TakeFrom(forwarded);
      return {};
    }
    template <typename T>
    coro::suspend_always yield_value(T&& value) {
      current.SetValue(std::any(std::forward<T>(value)));
      return {};
    }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : _h(h) {}
  Routine(Routine&& other) noexcept : _h(std::exchange(other._h, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Destroy();
      _h = std::exchange(other._h, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  bool IsValid() const { return static_cast<bool>(_h); }
  bool IsDone() const { return !_h || _h.done(); }

  // Runs the routine to its next yield. Returns false when it has ended. An error
  // raised inside the routine is raised again here.
  bool MoveNext() {
    if (IsDone()) return false;
    _h.resume();
    if (_h.promise().error) {
      auto error = std::exchange(_h.promise().error, nullptr);
      std::rethrow_exception(error);
    }
    return !_h.done();
  }

  Yielded& Current() { return _h.promise().current; }

 private:
  void Destroy() {
    if (_h) {
      _h.destroy();
      _h = {};
    }
  }
  Handle _h;
};

// A routine that ends at once (for interfaces whose sequence has nothing to wait for).
Routine EmptyRoutine();

}  // namespace platform
