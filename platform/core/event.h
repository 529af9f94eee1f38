// Multicast callbacks with no result, raised synchronously, in the order added.
// Changes made by a handler while the event is being raised: a handler added waits for
// the next raise; a handler removed (by Remove or Clear, itself included) is not called
// later in this raise, since the object it calls into may already be gone. A handler
// that removes itself finishes its own call safely.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint64_t;

  Event() = default;
  // A copy gets its own handlers: removing one from either leaves the other's alone.
  Event(const Event& other) { CopyFrom(other); }
  Event& operator=(const Event& other) {
    if (this != &other) {
      Clear();
      CopyFrom(other);
    }
    return *this;
  }
  ~Event() { Clear(); }

  Id Add(Handler handler) {
    const Id id = ++_lastId;
    _handlers.push_back(std::make_shared<Entry>(Entry{id, std::move(handler), false}));
    return id;
  }
  void Remove(Id id) {
    for (auto it = _handlers.begin(); it != _handlers.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->removed = true;
        _handlers.erase(it);
        return;
      }
    }
  }
  void Clear() {
    for (const auto& entry : _handlers) entry->removed = true;
    _handlers.clear();
  }
  bool HasSubscribers() const { return !_handlers.empty(); }
  std::size_t Count() const { return _handlers.size(); }

  Id operator+=(Handler handler) { return Add(std::move(handler)); }

  // Raises only when somebody listens. The handlers of the moment are held for the
  // raise, so each stays alive through its own call whatever the handlers change.
  void Invoke(Args... args) const {
    if (_handlers.empty()) return;
    const auto snapshot = _handlers;
    for (const auto& entry : snapshot) {
      if (!entry->removed) entry->handler(args...);
    }
  }

 private:
  struct Entry {
    Id id;
    Handler handler;
    bool removed;
  };
  void CopyFrom(const Event& other) {
    _lastId = other._lastId;
    for (const auto& entry : other._handlers) _handlers.push_back(std::make_shared<Entry>(*entry));
  }
  std::vector<std::shared_ptr<Entry>> _handlers;
  Id _lastId = 0;
};

}  // namespace platform
