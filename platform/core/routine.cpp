/*
 * Defines the parts of Coroutine and Yielded that look inside CoroutineState or a held Routine.
 */
#include "platform/core/routine.h"

#include "platform/core/scheduler.h"

namespace platform {

bool Coroutine::IsDone() const { return !_state || _state->done; }

void Yielded::Reset() {
  _kind = Kind::None;
  _seconds = 0;
  _value.reset();
  _handle = Coroutine();
  _nested.reset();
}

void Yielded::SetNested(std::unique_ptr<Routine> nested) {
  Reset();
  _kind = Kind::Nested;
  _nested = std::move(nested);
}

// `other` must be another object, since Reset clears this one first; it keeps its kind, even
// Nested, after losing its routine.
void Yielded::TakeFrom(Yielded& other) {
  Reset();
  _kind = other._kind;
  _seconds = other._seconds;
  _value = other._value;
  _handle = other._handle;
  _nested = std::move(other._nested);
}

Routine EmptyRoutine() { co_return; }

}  // namespace platform
