// How long a hint's search takes from states a player reaches: for every shipped
// level, each state along a shortest solution and along seeded random walks from the
// start, the time and search nodes of a shortest completion from there with the hint's
// worker budget. Prints the spread and the share the frame thread's budget answers.
//   hint_figures [LEVELS_DIR] [--walks N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "gameplay/hint_plan.h"
#include "gameplay/hint_search.h"
#include "tools/levelkit/level.h"
#include "tools/levelkit/level_io.h"

namespace {

using namespace Gameplay;
using Clock = std::chrono::steady_clock;

Model::Board BoardOf(const Levelkit::Level& level) {
  Model::Board board(level.width, level.height);
  for (const Levelkit::Cell c : level.FloorCells()) board.SetFloor(c);
  board.SetStart(level.Starts().front());
  return board;
}

struct Sample {
  double ms = 0;         // one search with the worker's budget
  std::uint64_t nodes = 0;
  bool optimal = false;
  int slices = 0;        // frame slices of the search held to the frame thread
  bool slicedOptimal = false;
  std::string level;
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path dir = "assets/Levels";
  int walks = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--walks") == 0 && i + 1 < argc) {
      walks = std::atoi(argv[++i]);
    } else {
      dir = argv[i];
    }
  }
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());

  std::mt19937 rng(7);
  std::vector<Sample> samples;
  for (const auto& file : files) {
    const Levelkit::Level level = Levelkit::LoadLevelFile(file);
    const Model::Board board = BoardOf(level);
    const Solver::PoseGraph graph = Hints::GraphOf(board);
    HintSearch sliced(false);  // as on the web: no worker threads, slices on the frame thread
    auto measure = [&](const Model::State& s) {
      if (Model::IsComplete(board, s)) return;
      const auto t0 = Clock::now();
      const Solver::Solution way = Hints::WayOn(graph, board, s, HintSearch::WorkerNodes);
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      std::optional<Solver::Solution> answer = sliced.Start(board, s);
      while (!answer) answer = sliced.Take();
      samples.push_back({ms, way.nodes, way.status == Solver::Solution::Status::Optimal, sliced.LastSlices(),
                         answer->status == Solver::Solution::Status::Optimal && answer->rolls == way.rolls,
                         file.stem().string()});
    };
    const Model::State start = Model::StartState(board, 0);
    // Along a shortest solution.
    const Solver::Solution best = Hints::WayOn(graph, board, start, HintSearch::WorkerNodes);
    Model::State s = start;
    for (char m : best.moves) {
      measure(s);
      const Direction d = m == 'U' ? Direction::Up : m == 'D' ? Direction::Down : m == 'L' ? Direction::Left : Direction::Right;
      s = *Model::Step(board, s, d);
    }
    // Wandering: random rolls from the start, as long as a shortest solution.
    for (int w = 0; w < walks; ++w) {
      Model::State at = start;
      for (int k = 0; k < best.rolls; ++k) {
        std::optional<Model::State> next;
        for (int tries = 0; tries < 8 && !next; ++tries) next = Model::Step(board, at, BoxRules::AllDirections[rng() % 4]);
        if (!next) break;
        at = *next;
        measure(at);
      }
    }
  }
  std::vector<double> ms, slices;
  std::size_t proved = 0, firstSlice = 0, slicedProved = 0;
  const Sample* worst = nullptr;
  for (const Sample& s : samples) {
    ms.push_back(s.ms);
    slices.push_back(s.slices);
    proved += s.optimal;
    firstSlice += s.slices == 1 && s.slicedOptimal;
    slicedProved += s.slicedOptimal;
    if (!worst || s.ms > worst->ms) worst = &s;
  }
  const auto share = [&](std::size_t n) {
    return samples.empty() ? 0.0 : 100.0 * static_cast<double>(n) / static_cast<double>(samples.size());
  };
  std::printf("hint searches: %zu states of %zu levels, %zu proved shortest with the worker's budget\n", samples.size(),
              files.size(), proved);
  std::printf("one search with the worker's budget: median %.3f ms, p99 %.3f ms, max %.3f ms (%s, %llu nodes)\n",
              Percentile(ms, 0.5), Percentile(ms, 0.99), worst ? worst->ms : 0.0, worst ? worst->level.c_str() : "-",
              static_cast<unsigned long long>(worst ? worst->nodes : 0));
  std::printf("held to the frame thread, %.1f ms a frame: proved in the first slice %.1f%%, proved shortest within "
              "%d slices %.1f%%; slices p99 %.0f, max %.0f\n",
              HintSearch::FrameMs, share(firstSlice), HintSearch::MaxSlices, share(slicedProved), Percentile(slices, 0.99),
              Percentile(slices, 1.0));
  return 0;
}
