// A weighted draw: each item is returned with probability weight / sum of weights.
// The weights come from an ads document that arrives from outside, so the draw keeps a
// running total per item (one entry each) instead of one slot per unit of weight.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace Framework::Service::Ads {

template <typename T>
class PrioritisedRandomGenerator {
 public:
  // Items in the given order with their weights; a weight of 0 or less leaves the item out.
  explicit PrioritisedRandomGenerator(const std::vector<std::pair<T, std::int32_t>>& priorityDict)
      : _random(ClockSeed()) {
    for (const auto& [item, weight] : priorityDict) {
      if (weight <= 0) continue;
      _total += static_cast<std::uint64_t>(weight);
      _items.push_back(item);
      _ends.push_back(_total);
    }
  }

  // One item; T's default value when every weight was 0 or less.
  T GetRandom() {
    if (_items.empty()) return T{};
    const std::uint64_t at = std::uniform_int_distribution<std::uint64_t>(0, _total - 1)(_random);
    return _items[static_cast<std::size_t>(std::upper_bound(_ends.begin(), _ends.end(), at) - _ends.begin())];
  }

  // The sum of the weights drawn from.
  std::uint64_t Size() const { return _total; }

 protected:
  // The low 32 bits of the local time in 100-nanosecond ticks.
  static std::uint32_t ClockSeed() {
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(
        std::chrono::system_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(ticks.count());
  }
  std::vector<T> _items;
  std::vector<std::uint64_t> _ends;  // the running total of the weights up to each item
  std::uint64_t _total = 0;
  std::mt19937 _random;
};

}  // namespace Framework::Service::Ads
