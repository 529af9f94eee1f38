// A widget's event: handlers added through it are recorded, so the widget can later
// drop exactly those (RemoveAllListeners) when its screen is hidden.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/core/event.h"

namespace UI {

template <typename... Args>
class ListenerList {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = typename platform::Event<Args...>::Id;

  // Adds to the combined handler and to the record.
  Id operator+=(Handler handler) {
    const Id id = _real.Add(std::move(handler));
    _delegates.push_back(id);
    return id;
  }
  // Takes it out of both.
  void operator-=(Id id) {
    _real.Remove(id);
    _delegates.erase(std::remove(_delegates.begin(), _delegates.end(), id), _delegates.end());
  }
  // Removes every recorded handler from the combined one and clears the record.
  void RemoveAll() {
    for (Id id : _delegates) _real.Remove(id);
    _delegates.clear();
  }
  bool HasHandlers() const { return _real.HasSubscribers(); }
  std::size_t Count() const { return _real.Count(); }

  // Raised by the widget that owns it; nothing happens without handlers.
  void Invoke(Args... args) const { _real.Invoke(args...); }

 private:
  std::vector<Id> _delegates;
  platform::Event<Args...> _real;
};

}  // namespace UI
