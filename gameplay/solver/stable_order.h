// The search's orderings, sorted through one stable sort for every board width and
// comparison: each item gets up to three integer keys, the items are put in the order
// of their keys, smallest first, ties keeping their order. A sort per item type would
// put a copy of the merge sort in the page's download for each width.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Gameplay::Solver {

struct OrderKey {
  std::array<int, 3> key;
  std::uint32_t from;  // the item's place before the sort
};

// Sorts `keys` by key, stably. A scratch list of this thread's keeps `keys`' storage.
void SortKeys(std::vector<OrderKey>& keys);
std::vector<OrderKey>& ScratchKeys();

// Puts [first, last) in the order of `key(item)`, stably.
template <class It, class Key>
void StableOrder(It first, It last, Key key) {
  std::vector<OrderKey>& keys = ScratchKeys();
  keys.clear();
  std::uint32_t i = 0;
  for (It it = first; it != last; ++it) keys.push_back({key(*it), i++});
  SortKeys(keys);
  // Each place takes the item from its key's place, cycle by cycle, in place; a place
  // done points at itself.
  for (std::uint32_t at = 0; at < keys.size(); ++at) {
    if (keys[at].from == at) continue;
    auto held = std::move(first[at]);
    std::uint32_t to = at;
    for (;;) {
      const std::uint32_t from = keys[to].from;
      keys[to].from = to;
      if (from == at) break;
      first[to] = std::move(first[from]);
      to = from;
    }
    first[to] = std::move(held);
  }
}

}  // namespace Gameplay::Solver
