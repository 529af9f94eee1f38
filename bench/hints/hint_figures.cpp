// How long a hint's search takes from states a player reaches: for every shipped
// level, each state along a shortest solution and along seeded random walks from the
// start, the time and search nodes of a shortest completion from there with the hint's
// worker budget, and how soon the frame thread's search ahead has the answer ready: it
// begins as the block lands and runs a slice a frame (HintSearch::AheadMs, later FrameMs), the states
// taken in the order a player reaches them, through one HintSearch a level as in the
// game, each call on the frame thread timed beside the slice it was given. --quick
// leaves out the worker-budget search (the slow part under Node.js).
//   hint_figures [LEVELS_DIR] [--walks N] [--quick]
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
  int ahead = 0;         // frames of the search ahead until its answer was ready; 0: known at once
  bool parked = false;   // not ready within MaxAheadSlices: asked then
  int asked = 0;         // asked slices it took after that
  bool slicedOptimal = false;  // the answer was proved shortest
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
  bool quick = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--walks") == 0 && i + 1 < argc) {
      walks = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--quick") == 0) {
      quick = true;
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
  struct Longest {
    double ms = 0;
    std::string level;
    double slice = 0;
  } longestAhead, longestAsked, longestPast, longestFirst;  // single calls on the frame thread
  for (const auto& file : files) {
    const Levelkit::Level level = Levelkit::LoadLevelFile(file);
    const Model::Board board = BoardOf(level);
    const Solver::PoseGraph graph = Hints::GraphOf(board);
    HintSearch sliced(false);  // as on the web: no worker threads, slices on the frame thread
    int calls = 0;             // on this level: its first two build the board's session
    auto measure = [&](const Model::State& s) {
      if (Model::IsComplete(board, s)) return;
      Sample sample;
      sample.level = file.stem().string();
      std::optional<Solver::Solution> way;
      if (!quick) {
        const auto t0 = Clock::now();
        way = Hints::WayOn(graph, board, s, HintSearch::WorkerNodes);
        sample.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        sample.nodes = way->nodes;
        sample.optimal = way->status == Solver::Solution::Status::Optimal;
      }
      // The block has landed on `s`: the search ahead, a slice a frame. Each call is
      // timed, beside the slice it was given: the frame pays for it.
      bool asked = false;
      const auto timed = [&](double slice, auto call) {
        const auto t0 = Clock::now();
        auto r = call();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        Longest& l = asked ? longestAsked : longestAhead;
        if (ms > l.ms) l = {ms, sample.level, slice};
        if (ms - slice > longestPast.ms - longestPast.slice) longestPast = {ms, sample.level, slice};
        if (calls++ < 2 && ms > longestFirst.ms) longestFirst = {ms, sample.level, slice};
        return r;
      };
      timed(0, [&] { sliced.Prepare(board, s); return 0; });
      while (sliced.IsBusy() && sample.ahead < HintSearch::MaxAheadSlices) {
        timed(sample.ahead < HintSearch::AheadQuickSlices ? HintSearch::AheadMs : HintSearch::FrameMs,
              [&] { return sliced.Take(); });
        ++sample.ahead;
      }
      sample.parked = sliced.IsBusy();
      asked = true;
      std::optional<Solver::Solution> answer =
          timed(HintSearch::FrameMs - HintSearch::AheadMs, [&] { return sliced.Start(board, s); });
      for (int k = 1; !answer; ++k) {
        answer = timed(k >= HintSearch::AskedQuickSlices ? HintSearch::WaitingMs : HintSearch::FrameMs,
                       [&] { return sliced.Take(); });
      }
      sample.asked = sliced.LastSlices() > sample.ahead ? sliced.LastSlices() - sample.ahead : 0;
      sample.slicedOptimal = answer->status == Solver::Solution::Status::Optimal && (!way || answer->rolls == way->rolls);
      samples.push_back(sample);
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
  std::vector<double> ms, ahead;
  std::size_t proved = 0, atOnce = 0, within1 = 0, within3 = 0, within60 = 0, parked = 0, slicedProved = 0;
  const Sample* worst = nullptr;
  for (const Sample& s : samples) {
    ms.push_back(s.ms);
    ahead.push_back(s.parked ? HintSearch::MaxAheadSlices + s.asked : s.ahead);
    proved += s.optimal;
    atOnce += !s.parked && s.ahead == 0;
    within1 += !s.parked && s.ahead <= 1;
    within3 += !s.parked && s.ahead <= 3;
    within60 += !s.parked && s.ahead <= 60;
    parked += s.parked;
    slicedProved += s.slicedOptimal;
    if (!worst || s.ms > worst->ms) worst = &s;
  }
  const auto share = [&](std::size_t n) {
    return samples.empty() ? 0.0 : 100.0 * static_cast<double>(n) / static_cast<double>(samples.size());
  };
  std::printf("hint searches: %zu states of %zu levels\n", samples.size(), files.size());
  if (!quick) {
    std::printf("one search with the worker's budget: median %.3f ms, p99 %.3f ms, max %.3f ms (%s, %llu nodes); "
                "%zu proved shortest\n",
                Percentile(ms, 0.5), Percentile(ms, 0.99), worst ? worst->ms : 0.0, worst ? worst->level.c_str() : "-",
                static_cast<unsigned long long>(worst ? worst->nodes : 0), proved);
  }
  std::printf("searched ahead on the frame thread, %.1f ms a frame from the landing (%.1f ms from frame %d): answer "
              "known at once %.1f%%, ready within 1 frame %.1f%%, 3 frames %.1f%%, 60 frames %.1f%%, %d frames %.1f%%; "
              "frames p99 %.0f, max %.0f (past %d: asked slices of %.1f ms, %.1f ms from asked slice %d on)\n",
              HintSearch::AheadMs, HintSearch::FrameMs, HintSearch::AheadQuickSlices + 1, share(atOnce), share(within1), share(within3), share(within60),
              HintSearch::MaxAheadSlices, share(samples.size() - parked), Percentile(ahead, 0.99),
              Percentile(ahead, 1.0), HintSearch::MaxAheadSlices, HintSearch::FrameMs, HintSearch::WaitingMs,
              HintSearch::AskedQuickSlices + 1);
  std::printf("the answer given proved shortest: %.1f%% (all but %zu); ready within %d frames: all but %zu\n",
              share(slicedProved), samples.size() - slicedProved, HintSearch::MaxAheadSlices, parked);
  std::printf("the longest call on the frame thread: ahead %.2f ms (%s), asked %.2f ms (%s); past its slice by "
              "%.2f ms (%s, %.2f ms for a slice of %.0f); a level's first landing, the longer of its first two "
              "calls: %.2f ms (%s)\n",
              longestAhead.ms, longestAhead.level.c_str(), longestAsked.ms, longestAsked.level.c_str(),
              longestPast.ms - longestPast.slice, longestPast.level.c_str(), longestPast.ms, longestPast.slice,
              longestFirst.ms, longestFirst.level.c_str());
  return 0;
}
