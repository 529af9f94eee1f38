// The hint's question timed on its own, natively or under Node as WebAssembly
// (scripts/hint-timing.sh builds and runs both): from states a player reaches on
// each board of a file of boards as text ('#' floor, '.' none, 'B' or 'S' the
// standing block; a blank line between boards), one fresh search per state with the
// hint's options.
//   hint_states BOARDS [STATES_PER_BOARD] [NODE_BUDGET]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/solver_boards.h"
#include "gameplay/solver/solver.h"

using namespace Gameplay::Solver;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: hint_states BOARDS [STATES_PER_BOARD] [NODE_BUDGET]\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "hint_states: cannot read %s\n", argv[1]);
    return 1;
  }
  const int per = argc > 2 ? std::atoi(argv[2]) : 10;
  SolveOptions options = HintOptions();
  if (argc > 3) options.nodeBudget = std::strtoull(argv[3], nullptr, 10);

  std::vector<std::vector<std::string>> boards(1);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) {
      if (!boards.back().empty()) boards.emplace_back();
    } else {
      boards.back().push_back(line);
    }
  }
  if (boards.back().empty()) boards.pop_back();

  std::vector<double> ms;
  int notOptimal = 0;
  uint64_t nodes = 0;
  uint64_t seed = 1;
  for (const auto& rows : boards) {
    const int h = static_cast<int>(rows.size());
    int w = 0;
    for (const auto& r : rows) w = std::max(w, static_cast<int>(r.size()));
    std::vector<uint8_t> floor(static_cast<size_t>(w * h), 0);
    Cell start{};
    for (int r = 0; r < h; ++r)
      for (int x = 0; x < static_cast<int>(rows[static_cast<size_t>(r)].size()); ++x) {
        const char ch = rows[static_cast<size_t>(r)][static_cast<size_t>(x)];
        const int z = h - 1 - r;
        if (ch != '.') floor[static_cast<size_t>(z * w + x)] = 1;
        if (ch == 'B' || ch == 'S') start = {x, z};
      }
    const PoseGraph g = PoseGraph::Build(w, h, floor, Pose{start});
    for (const auto& st : SolverBoards::ReachableStates(g, per, seed++)) {
      const auto t0 = std::chrono::steady_clock::now();
      const Solution s = SolveFrom(
          g, st.pose, [&](Cell c) { return st.painted[static_cast<size_t>(g.FloorIndexOf(c))]; }, options);
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      notOptimal += s.status != Solution::Status::Optimal;
      nodes += s.nodes;
    }
  }
  if (ms.empty()) {
    std::fprintf(stderr, "hint_states: no boards in %s\n", argv[1]);
    return 1;
  }
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  double total = 0;
  for (double t : ms) total += t;
  std::printf("%zu boards, %zu states, node budget %llu: median %.2f ms, p99 %.2f ms, max %.2f ms; "
              "%d not proven optimal; %.0f nodes per ms\n",
              boards.size(), ms.size(), static_cast<unsigned long long>(options.nodeBudget), sorted[sorted.size() / 2],
              sorted[sorted.size() * 99 / 100], sorted.back(), notOptimal, static_cast<double>(nodes) / total);
  return 0;
}
