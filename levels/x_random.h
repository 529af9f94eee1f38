// The game's one random source for the whole process: level draws, background
// picks, effect variants. Created at first use and seeded from the clock, so every
// run of the app draws anew; tests fix the sequence with Seed.
#pragma once

#include <cstdint>

namespace Utils {

class XRandom {
 public:
  XRandom() = delete;

  // A uniform integer in [min, max), max excluded; Range(n, n) gives n.
  // Throws std::out_of_range when min > max.
  static int Range(int min, int max);

  // Restarts the sequence from `seed` (tests; a fixed seed gives fixed draws).
  static void Seed(std::uint32_t seed);

  // The seed taken at first use: the low 32 bits of the current UTC time counted in
  // 100-nanosecond ticks from the year 1.
  static std::uint32_t ClockSeed();
};

}  // namespace Utils
