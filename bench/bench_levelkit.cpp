// levelkit over the shipped level set: validating every file and solving every level
// to a proven minimum.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gameplay/box_rules.h"
#include "tools/levelkit/level_io.h"
#include "tools/levelkit/solver.h"
#include "tools/levelkit/validator.h"

namespace {

using namespace Levelkit;

std::vector<std::string> ShippedTexts() {
  std::vector<std::string> texts;
  // The directory iterator gives no fixed order, so results must not depend on a level's position.
  for (const auto& e : std::filesystem::directory_iterator(std::string(TESSARY_ASSETS_DIR) + "/Levels"))
    if (e.path().extension() == ".json") texts.push_back(ReadFileText(e.path()));
  return texts;
}

void BM_ValidateShippedLevels(benchmark::State& state) {
  // Read before the loop, which keeps disk access out of the measured time.
  const auto texts = ShippedTexts();
  for (auto _ : state)
    for (const auto& t : texts) benchmark::DoNotOptimize(CheckLevelText(t));
  state.counters["levels"] = static_cast<double>(texts.size());
}
BENCHMARK(BM_ValidateShippedLevels)->Unit(benchmark::kMillisecond);

void BM_SolveShippedLevelsOptimally(benchmark::State& state) {
  std::vector<Level> levels;
  for (const auto& t : ShippedTexts()) levels.push_back(LevelFromMap(Data::MapData::FromText(t)));
  int unproven = 0;
  for (auto _ : state) {
    // Reset on each pass, so the counter reports the levels of one pass and not a sum over passes.
    unproven = 0;
    for (const Level& l : levels) {
      // Building the graph is timed along with the search. Only the first start is solved, and
      // front() needs each level to have at least one.
      const Solution s = Solve(StateGraph::Build(l, l.Starts().front()));
      unproven += s.status != Solution::Status::Optimal;
    }
  }
  state.counters["levels"] = static_cast<double>(levels.size());
  state.counters["unproven"] = unproven;
}
BENCHMARK(BM_SolveShippedLevelsOptimally)->Unit(benchmark::kMillisecond)->Iterations(1);

// The solver's inner step: one roll and its footprint.
void BM_RollAndFootprint(benchmark::State& state) {
  Gameplay::BoxRules::Pose p;
  int i = 0;
  for (auto _ : state) {
    // Each roll starts from the pose the last one left, and `i & 3` cycles through four
    // directions. No board is involved, so no roll is refused.
    p = Gameplay::BoxRules::Roll(p, Gameplay::BoxRules::AllDirections[static_cast<size_t>(i++ & 3)]);
    benchmark::DoNotOptimize(Gameplay::BoxRules::Footprint(p));
  }
}
BENCHMARK(BM_RollAndFootprint);

}  // namespace
