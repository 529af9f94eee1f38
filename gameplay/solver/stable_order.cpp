/*
 * Sorts keys element by element, the first deciding; callers on a thread share one list, so sorts
 * mustn't nest.
 */
#include "gameplay/solver/stable_order.h"

#include <algorithm>

namespace Gameplay::Solver {

void SortKeys(std::vector<OrderKey>& keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const OrderKey& a, const OrderKey& b) { return a.key < b.key; });
}

std::vector<OrderKey>& ScratchKeys() {
  thread_local std::vector<OrderKey> keys;
  return keys;
}

}  // namespace Gameplay::Solver
