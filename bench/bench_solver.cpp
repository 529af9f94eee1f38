// The solver on bigger boards than the shipped ones (compact blobs and two-wide
// corridors of 40 to 100 tiles), each proved within 10 s or answered with its best
// sequence and a proven bound; and the hint's question, from states a player reaches
// on every shipped level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/solver_boards.h"
#include "gameplay/solver/solver.h"
#include "tools/levelkit/level_io.h"
#include "tools/levelkit/state_graph.h"

namespace {

using Gameplay::Solver::PoseGraph;
using Gameplay::Solver::Solution;
using Gameplay::Solver::SolveOptions;

// TESSARY_PROOF_BUDGET_MS lengthens it, to learn what a board takes beyond the goal.
double ProofBudgetMs() {
  const char* env = std::getenv("TESSARY_PROOF_BUDGET_MS");
  const double ms = env ? std::atof(env) : 0;
  return ms > 0 ? ms : 10'000;
}

void Report(benchmark::State& state, const Solution& s, int tiles) {
  state.counters["tiles"] = tiles;
  state.counters["rolls"] = s.rolls;
  state.counters["lower_bound"] = s.lowerBound;
  state.counters["proven"] = s.status == Solution::Status::Optimal;
  state.counters["nodes"] = static_cast<double>(s.nodes);
}

void SolveBoard(benchmark::State& state, const SolverBoards::Board& b) {
  const PoseGraph g = PoseGraph::Build(b.width, b.height, b.floor, Gameplay::BoxRules::Pose{b.start});
  SolveOptions o;
  o.nodeBudget = ~uint64_t{0};
  o.timeBudgetMs = ProofBudgetMs();
  Solution s;
  for (auto _ : state) s = Gameplay::Solver::Solve(g, o);
  Report(state, s, g.floorCount);
}

void BM_SolveBlob(benchmark::State& state) { SolveBoard(state, SolverBoards::Blob(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_SolveBlob)->Arg(40)->Arg(60)->Arg(80)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SolveCorridor(benchmark::State& state) {
  SolveBoard(state, SolverBoards::Corridor(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_SolveCorridor)->Arg(40)->Arg(60)->Arg(80)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

// Ten states on each shipped level, each answered by a fresh search with the hint's
// options; the counters give the spread of one answer's time.
void BM_HintFromReachableStates(benchmark::State& state) {
  std::vector<Levelkit::StateGraph> graphs;
  for (const auto& e : std::filesystem::directory_iterator(std::string(TESSARY_ASSETS_DIR) + "/Levels"))
    if (e.path().extension() == ".json") {
      const Levelkit::Level l = Levelkit::LevelFromMap(Data::MapData::FromText(Levelkit::ReadFileText(e.path())));
      graphs.push_back(Levelkit::StateGraph::Build(l, l.Starts().front()));
    }
  std::vector<double> ms;
  int notOptimal = 0;
  for (auto _ : state) {
    ms.clear();
    notOptimal = 0;
    uint64_t seed = 1;
    for (const auto& g : graphs)
      for (const auto& st : SolverBoards::ReachableStates(g, 10, seed++)) {
        const auto t0 = std::chrono::steady_clock::now();
        const Solution s = Gameplay::Solver::SolveFrom(
            g, st.pose, [&](Gameplay::BoxRules::Cell c) { return st.painted[static_cast<size_t>(g.FloorIndexOf(c))]; },
            Gameplay::Solver::HintOptions());
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        notOptimal += s.status != Solution::Status::Optimal;
      }
  }
  std::sort(ms.begin(), ms.end());
  state.counters["states"] = static_cast<double>(ms.size());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
  state.counters["max_ms"] = ms.back();
  state.counters["not_optimal"] = notOptimal;
}
BENCHMARK(BM_HintFromReachableStates)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
