// A weighted draw: each item is returned with probability weight / sum of weights.
// The list holds every item once per unit of weight, inserted at random positions.
#pragma once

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
      for (std::int32_t i = 0; i < weight; ++i) {
        const std::size_t at = _list.empty() ? 0 : Uniform(_list.size() - 1);
        _list.insert(_list.begin() + static_cast<std::ptrdiff_t>(at), item);
      }
    }
  }

  // One item; T's default value when every weight was 0 or less.
  T GetRandom() {
    if (_list.empty()) return T{};
    return _list[Uniform(_list.size() - 1)];
  }

  std::size_t Size() const { return _list.size(); }

 protected:
  // The low 32 bits of the local time in 100-nanosecond ticks.
  static std::uint32_t ClockSeed() {
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(
        std::chrono::system_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(ticks.count());
  }
  // A uniform draw from 0 to `max`, both included.
  std::size_t Uniform(std::size_t max) { return std::uniform_int_distribution<std::size_t>(0, max)(_random); }

  std::vector<T> _list;
  std::mt19937 _random;
};

}  // namespace Framework::Service::Ads
