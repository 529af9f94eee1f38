// A vector lent from a pool of its element type and handed back when it goes, so a
// snapshot taken every frame (of a child list, the systems of a step, the running
// sequences) reuses storage instead of allocating. One pool per thread.
#pragma once

#include <utility>
#include <vector>

namespace platform {

template <typename T>
class Scratch {
 public:
  Scratch() {
    auto& pool = Pool();
    if (!pool.empty()) {
      _items = std::move(pool.back());
      pool.pop_back();
    }
  }
  template <typename Range>
  explicit Scratch(const Range& from) : Scratch() {
    _items.assign(from.begin(), from.end());
  }
  ~Scratch() {
    _items.clear();
    Pool().push_back(std::move(_items));
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  std::vector<T>& operator*() { return _items; }
  std::vector<T>* operator->() { return &_items; }
  auto begin() { return _items.begin(); }
  auto end() { return _items.end(); }

 private:
  static std::vector<std::vector<T>>& Pool() {
    thread_local std::vector<std::vector<T>> pool;
    return pool;
  }
  std::vector<T> _items;
};

}  // namespace platform
