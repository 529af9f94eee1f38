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
  double ms = 0;
  std::uint64_t nodes = 0;
  bool optimal = false;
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
  int walks = 4;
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
    auto measure = [&](const Model::State& s) {
      if (Model::IsComplete(board, s)) return;
      const auto t0 = Clock::now();
      const Solver::Solution way = Hints::WayOn(graph, board, s, HintSearch::WorkerNodes);
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      samples.push_back({ms, way.nodes, way.status == Solver::Solution::Status::Optimal, file.stem().string()});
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
  std::vector<double> ms;
  std::size_t onFrame = 0, proved = 0, betweenFrames = 0;
  const Sample* worst = nullptr;
  for (const Sample& s : samples) {
    ms.push_back(s.ms);
    onFrame += s.nodes <= HintSearch::FrameNodes && s.optimal;
    betweenFrames += s.nodes <= HintSearch::BetweenFramesNodes && s.optimal;
    proved += s.optimal;
    if (!worst || s.ms > worst->ms) worst = &s;
  }
  std::printf("hint searches: %zu states of %zu levels; proved shortest %zu; within the frame's %llu nodes %zu (%.1f%%)\n",
              samples.size(), files.size(), proved, static_cast<unsigned long long>(HintSearch::FrameNodes), onFrame,
              samples.empty() ? 0.0 : 100.0 * static_cast<double>(onFrame) / static_cast<double>(samples.size()));
  std::printf("proved within the web's between-frames %llu nodes: %zu (%.1f%%)\n",
              static_cast<unsigned long long>(HintSearch::BetweenFramesNodes), betweenFrames,
              samples.empty() ? 0.0 : 100.0 * static_cast<double>(betweenFrames) / static_cast<double>(samples.size()));
  double bandMs = 0, bandNodes = 0, maxFrameMs = 0;
  for (const Sample& s : samples) {
    if (s.nodes <= HintSearch::FrameNodes) maxFrameMs = std::max(maxFrameMs, s.ms);
    if (s.nodes > HintSearch::FrameNodes / 2 && s.nodes <= HintSearch::FrameNodes) {
      bandMs += s.ms;
      bandNodes += static_cast<double>(s.nodes);
    }
  }
  std::printf("searches the frame answers: at most %.3f ms; %.0f nodes per ms near its budget\n", maxFrameMs,
              bandMs > 0 ? bandNodes / bandMs : 0.0);
  std::printf("time per search: median %.3f ms, p99 %.3f ms, max %.3f ms (%s, %llu nodes)\n", Percentile(ms, 0.5),
              Percentile(ms, 0.99), worst ? worst->ms : 0.0, worst ? worst->level.c_str() : "-",
              static_cast<unsigned long long>(worst ? worst->nodes : 0));
  return 0;
}
