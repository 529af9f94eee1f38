#include <benchmark/benchmark.h>

#include "gameplay/box_rules.h"

using namespace Gameplay;

// The solver's inner step: one roll and its footprint.
static void BM_RollAndFootprint(benchmark::State& state) {
  BoxRules::Pose p;
  int i = 0;
  for (auto _ : state) {
    p = BoxRules::Roll(p, BoxRules::AllDirections[static_cast<size_t>(i++ & 3)]);
    benchmark::DoNotOptimize(BoxRules::Footprint(p));
  }
}
BENCHMARK(BM_RollAndFootprint);
