#include "levels/x_random.h"

#include <chrono>
#include <random>
#include <stdexcept>
#include <string>

namespace Utils {
namespace {

std::mt19937& Generator() {
  static std::mt19937 generator(XRandom::ClockSeed());
  return generator;
}

}  // namespace

std::uint32_t XRandom::ClockSeed() {
  // Ticks from 0001-01-01 to 1970-01-01.
  constexpr std::int64_t kEpochTicks = 621355968000000000LL;
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  const auto ticks =
      std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(sinceEpoch)
          .count() +
      kEpochTicks;
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) & 0xFFFFFFFFu);
}

void XRandom::Seed(std::uint32_t seed) { Generator().seed(seed); }

int XRandom::Range(int min, int max) {
  if (min > max) {
    throw std::out_of_range("XRandom.Range: min " + std::to_string(min) + " is above max " +
                            std::to_string(max));
  }
  if (min == max) return min;
  // Our own rejection draw rather than uniform_int_distribution, whose mapping differs
  // between standard libraries: a seed gives the same levels on desktop and web.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  constexpr std::uint64_t kRange = 1ULL << 32;  // mt19937 gives 32 bits per draw
  const std::uint64_t limit = kRange - kRange % span;
  std::uint64_t draw;
  do {
    draw = Generator()();
  } while (draw >= limit);
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

}  // namespace Utils
