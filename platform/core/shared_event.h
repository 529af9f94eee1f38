// Multicast callbacks that may be raised on one thread while handlers are added or
// removed on another (the ads network raises on its own thread). Adding and removing
// replace the handler list as a whole, so a raise walks a list nobody changes.
//
// A handler is identified by its target object and operation: adding the same pair
// twice puts it in the list twice, and removing a freshly made handler for the same
// pair removes the most recently added entry. A handler removed before (or while) the
// event is raised is not called after the removal, on any thread, unless its call had
// already begun.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

namespace detail {
template <auto Operation>
inline constexpr char kOperationKey = 0;
}  // namespace detail

template <typename... Args>
class BoundHandler {
 public:
  using Function = std::function<void(Args...)>;

  BoundHandler() = default;
  // A handler without identity (a plain callback): it cannot be removed by a fresh copy.
  BoundHandler(Function function) : _function(std::move(function)) {}  // NOLINT: implicit on purpose
  BoundHandler(const void* target, const void* operation, Function function)
      : _target(target), _operation(operation), _function(std::move(function)) {}

  // `Operation` of `target`: BoundHandler<...>::Of<&Type::Method>(this).
  template <auto Operation, typename T>
  static BoundHandler Of(T* target) {
    return BoundHandler(target, &detail::kOperationKey<Operation>,
                        [target](Args... args) { (target->*Operation)(args...); });
  }
  // A free or static function: BoundHandler<...>::Of<&Function>().
  template <auto Operation>
  static BoundHandler Of() {
    return BoundHandler(nullptr, &detail::kOperationKey<Operation>, [](Args... args) { Operation(args...); });
  }

  bool SameAs(const BoundHandler& other) const {
    return _operation != nullptr && _target == other._target && _operation == other._operation;
  }
  explicit operator bool() const { return static_cast<bool>(_function); }
  void operator()(Args... args) const { _function(args...); }

 private:
  const void* _target = nullptr;
  const void* _operation = nullptr;
  Function _function;
};

template <typename... Args>
class SharedEvent {
 public:
  using Handler = BoundHandler<Args...>;

  void Add(Handler handler) {
    if (!handler) return;
    std::lock_guard lock(_mutex);
    auto next = std::make_shared<List>(*_list);
    next->push_back({std::move(handler), std::make_shared<std::atomic<bool>>(true)});
    _list = std::move(next);
  }

  // Removes the most recently added entry for the same target and operation; false
  // when there is none.
  bool Remove(const Handler& handler) {
    std::lock_guard lock(_mutex);
    for (std::size_t i = _list->size(); i-- > 0;) {
      if ((*_list)[i].handler.SameAs(handler)) {
        (*_list)[i].alive->store(false);
        auto next = std::make_shared<List>(*_list);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        _list = std::move(next);
        return true;
      }
    }
    return false;
  }

  void Clear() {
    std::lock_guard lock(_mutex);
    for (const Entry& e : *_list) e.alive->store(false);
    _list = std::make_shared<List>();
  }

  std::size_t Count() const { return Snapshot()->size(); }
  bool HasSubscribers() const { return Count() > 0; }

  // Calls the handlers in the order they were added; nothing when there are none.
  void Invoke(Args... args) const {
    const std::shared_ptr<const List> list = Snapshot();
    for (const Entry& entry : *list) {
      if (entry.alive->load()) entry.handler(args...);
    }
  }

 private:
  struct Entry {
    Handler handler;
    std::shared_ptr<std::atomic<bool>> alive;  // cleared on removal
  };
  using List = std::vector<Entry>;

  std::shared_ptr<const List> Snapshot() const {
    std::lock_guard lock(_mutex);
    return _list;
  }

  mutable std::mutex _mutex;  // guards the list pointer only; never held while calling
  std::shared_ptr<const List> _list = std::make_shared<List>();
};

}  // namespace platform
