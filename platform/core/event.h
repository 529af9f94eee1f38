// Multicast callbacks with no result, raised synchronously. Handlers added or
// removed while the event is being raised take effect from the next raise.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint64_t;

  Id Add(Handler handler) {
    const Id id = ++_lastId;
    _handlers.push_back({id, std::move(handler)});
    return id;
  }
  void Remove(Id id) {
    for (auto it = _handlers.begin(); it != _handlers.end(); ++it) {
      if (it->id == id) {
        _handlers.erase(it);
        return;
      }
    }
  }
  void Clear() { _handlers.clear(); }
  bool HasSubscribers() const { return !_handlers.empty(); }
  std::size_t Count() const { return _handlers.size(); }

  Id operator+=(Handler handler) { return Add(std::move(handler)); }

  // Raises only when somebody listens; a copy guards against changes made by handlers.
  void Invoke(Args... args) const {
    if (_handlers.empty()) return;
    const auto snapshot = _handlers;
    for (const auto& entry : snapshot) entry.handler(args...);
  }

 private:
  struct Entry {
    Id id;
    Handler handler;
  };
  std::vector<Entry> _handlers;
  Id _lastId = 0;
};

}  // namespace platform
