// How a level plays, measured: the optimum, how three simple players fare against
// it, and how much the optimum asks the player to go against greedy painting.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/levelkit/level.h"
#include "tools/levelkit/solver.h"
#include "tools/levelkit/state_graph.h"

namespace Levelkit {

struct GradeOptions {
  // The random player: uniform legal rolls; a trial fails after maxRolls.
  int randomTrials = 200;
  uint64_t randomSeed = 1;
  // The naive player: takes a roll that paints the most new tiles (at random among
  // equals); when none paints, one that brings a covered cell nearest an unpainted
  // tile along the floor, as if the block were a single cell.
  int naiveTrials = 200;
  uint64_t naiveSeed = 2;
  int maxRolls = 500;
  uint64_t solveBudget = 20'000'000;
  // Search states kept while mapping every shortest solution; past this the counts
  // are reported unknown rather than taking unbounded memory.
  size_t maxOptimalStates = 4'000'000;
};

struct LevelGrade {
  int tiles = 0;
  Solution solution;
  double randomFinish = 0;  // share of trials that painted every tile
  double naiveFinish = 0;
  int greedyRolls = 0;      // the greedy player always finishes
  // Steps k such that every shortest solution's k-th roll paints fewer new tiles than
  // the best roll there would: the greedy roll is provably off every shortest solution.
  int againstGreed = -1;       // -1: unknown (not optimal, or too many states)
  double shortestSolutions = 0;  // how many distinct roll sequences are shortest; 0 unknown

  bool Known() const { return againstGreed >= 0; }
  int GreedyExtra() const { return greedyRolls - solution.rolls; }
  double RollsPerTile() const { return tiles ? static_cast<double>(solution.rolls) / tiles : 0; }
  // Levels that ask nothing of the player: greedy play is enough.
  bool Filler() const;
};

// Players, each from the level's start; exposed for the tests.
// Rolls the greedy player takes: the roll painting the most new tiles (ties in
// direction order), or when none paints, the fewest rolls to the nearest pose that does.
int GreedyRolls(const StateGraph& graph);
// Whether one trial of the naive / random player finished within maxRolls.
bool NaiveFinishes(const StateGraph& graph, uint64_t seed, int maxRolls);
bool RandomFinishes(const StateGraph& graph, uint64_t seed, int maxRolls);

struct ShortestSolutions {
  bool known = false;
  int againstGreed = 0;
  double count = 0;
};
// Maps every shortest solution of length `rolls` (the proven optimum).
ShortestSolutions MapShortestSolutions(const StateGraph& graph, int rolls, size_t maxStates);

LevelGrade GradeLevel(const Level& level, const GradeOptions& options = {});
// The same from the level's graph and its solution, for callers that solved already.
LevelGrade GradeSolved(const StateGraph& graph, const Solution& solution, const GradeOptions& options = {});

struct GradedLevel {
  std::string name;  // "level_easy_12"
  LevelGrade grade;
};

// The per-level table, then one block per pool of the game's catalogue (and the
// default levels), with the pool's targets checked.
std::string FormatGrades(const std::vector<GradedLevel>& levels, const GradeOptions& options);

}  // namespace Levelkit
