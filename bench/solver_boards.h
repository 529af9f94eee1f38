// Boards for the solver's benchmarks, made the same way every time: compact blobs (a
// disc of floor round a centre) and two-wide corridors that wind like a snake.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gameplay/box_rules.h"
#include "gameplay/solver/pose_graph.h"

namespace SolverBoards {

struct Board {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> floor;  // z * width + x
  Gameplay::BoxRules::Cell start;
};

// The `tiles` cells nearest the centre of a square (ties broken by angle order, so
// the outline stays round), the block standing on the lowest, leftmost one.
inline Board Blob(int tiles) {
  int side = 1;
  while (side * side < tiles * 3 / 2) ++side;
  Board b{side, side, std::vector<uint8_t>(static_cast<size_t>(side * side), 0), {}};
  struct C {
    int x, z;
    double d;
  };
  std::vector<C> cells;
  const double mid = (side - 1) / 2.0;
  for (int z = 0; z < side; ++z)
    for (int x = 0; x < side; ++x)
      cells.push_back({x, z, (x - mid) * (x - mid) + (z - mid) * (z - mid) * 1.15 + x * 1e-3 + z * 1e-6});
  std::sort(cells.begin(), cells.end(), [](const C& a, const C& c) { return a.d < c.d; });
  for (int i = 0; i < tiles; ++i) b.floor[static_cast<size_t>(cells[static_cast<size_t>(i)].z * side + cells[static_cast<size_t>(i)].x)] = 1;
  for (int i = 0; i < side * side; ++i)
    if (b.floor[static_cast<size_t>(i)]) {
      b.start = {i % side, i / side};
      break;
    }
  return b;
}

// Two cells wide, `tiles` in all (even): lanes of `run` rows joined at alternate ends
// by a one-column bridge, so the corridor winds like a snake; the block stands at its
// first cell.
inline Board Corridor(int tiles, int run = 8) {
  const int lanes = tiles / (2 * run + 2) + 1;
  Board b{lanes * 3, run, std::vector<uint8_t>(static_cast<size_t>(lanes * 3 * run), 0), {0, 0}};
  int left = tiles;
  auto set = [&](int x, int z) {
    if (left-- > 0) b.floor[static_cast<size_t>(z * b.width + x)] = 1;
  };
  for (int lane = 0; left > 0; ++lane) {
    const int x = lane * 3;
    const bool up = lane % 2 == 0;
    for (int i = 0; i < run; ++i) {
      const int z = up ? i : run - 1 - i;
      set(x, z);
      set(x + 1, z);
    }
    // The bridge to the next lane, across the two end rows of this one.
    set(x + 2, up ? run - 1 : 0);
    set(x + 2, up ? run - 2 : 1);
  }
  return b;
}

// A state in play: where the block is and what is painted (by floor index).
struct PlayState {
  Gameplay::BoxRules::Pose pose;
  std::vector<bool> painted;
};

// `count` states a player can reach from the start, each after a random walk of up
// to twice as many rolls as the floor has cells (wasted rolls included), never one
// that finishes the level. The same seed gives the same states.
inline std::vector<PlayState> ReachableStates(const Gameplay::Solver::PoseGraph& g, int count, uint64_t seed) {
  std::vector<PlayState> out;
  if (g.nodes.empty()) return out;
  uint64_t x = seed * 0x9E3779B97F4A7C15ull + 1;
  auto next = [&x](uint64_t below) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x % below;
  };
  for (int k = 0; k < count; ++k) {
    std::vector<bool> painted(static_cast<size_t>(g.floorCount), false);
    int left = g.floorCount;
    auto paint = [&](int node) {
      for (int c : g.nodes[static_cast<size_t>(node)].cover)
        if (c >= 0 && !painted[static_cast<size_t>(c)]) {
          painted[static_cast<size_t>(c)] = true;
          --left;
        }
    };
    int node = 0;
    paint(node);
    for (uint64_t steps = next(static_cast<uint64_t>(2 * g.floorCount) + 1); steps > 0; --steps) {
      int t;
      while ((t = g.nodes[static_cast<size_t>(node)].next[next(4)]) < 0) {
      }
      int opens = 0;
      for (int c : g.nodes[static_cast<size_t>(t)].cover) opens += c >= 0 && !painted[static_cast<size_t>(c)];
      if (opens == left) break;
      node = t;
      paint(node);
    }
    out.push_back({g.nodes[static_cast<size_t>(node)].pose, painted});
  }
  return out;
}

}  // namespace SolverBoards
