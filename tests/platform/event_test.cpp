#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"

using platform::Event;

namespace {

// Three handlers a, b, c in that order; what `a` or `b` does to the event during the
// first raise, and who is called in that raise and the next.
TEST(EventTest, ChangesDuringARaise) {
  struct Case {
    const char* name;
    std::string firstRaise, secondRaise;
  };
  const std::vector<Case> cases = {
      {"a removes c", "ab", "ab"},
      {"b removes itself", "abc", "ac"},
      {"b clears", "ab", ""},
      {"a adds d", "abc", "abcd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Event<int> event;
    std::string calls;
    Event<int>::Id b = 0, cId = 0;
    const std::string name = c.name;
    event += [&](int) {
      calls += 'a';
      if (name == "a removes c") event.Remove(cId);
      if (name == "a adds d") event += [&](int) { calls += 'd'; };
    };
    b = event += [&, name](int) {
      // Captured by value: removing itself destroys the handler's stored copy, and this
      // call must still be able to read its own state afterwards.
      if (name == "b removes itself") event.Remove(b);
      if (name == "b clears") event.Clear();
      calls += name.empty() ? '?' : 'b';
    };
    cId = event += [&](int) { calls += 'c'; };
    event.Invoke(1);
    EXPECT_EQ(calls, c.firstRaise);
    calls.clear();
    event.Invoke(2);
    EXPECT_EQ(calls, c.secondRaise);
  }
}

TEST(EventTest, AHandlerThatDestroysTheEventEndsTheRaise) {
  auto event = std::make_unique<Event<>>();
  std::string calls;
  *event += [&] {
    calls += 'a';
    event.reset();  // the owner goes away mid-raise
  };
  *event += [&] { calls += 'b'; };
  event->Invoke();
  EXPECT_EQ(calls, "a");
}

TEST(EventTest, ACopyHasItsOwnHandlers) {
  Event<> original;
  std::string calls;
  const auto id = original += [&] { calls += 'o'; };
  Event<> copy = original;
  original.Remove(id);
  original.Invoke();
  copy.Invoke();
  EXPECT_EQ(calls, "o");
}

}  // namespace
