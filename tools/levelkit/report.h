// Per-tier figures of a level set: how many levels, and the spread of floor cells
// and of minimum rolls.
#pragma once

#include <string>
#include <vector>

#include "tools/levelkit/solver.h"

namespace Levelkit {

struct ReportEntry {
  std::string name;  // "level_easy_12"; the tier is the word after "level_"
  int floorCells = 0;
  Solution solution;
};

struct TierFigures {
  std::string tier;
  int count = 0;
  int cellsMin = 0, cellsMax = 0;
  double cellsMedian = 0;
  int rollsMin = 0, rollsMax = 0;
  double rollsMedian = 0;
  int unproven = 0;  // levels whose rolls are only a best found
};

// Tiers in the order easy, hard, bonus, then any other in name order.
std::vector<TierFigures> TierReport(const std::vector<ReportEntry>& entries);
std::string FormatReport(const std::vector<ReportEntry>& entries);

// "easy" for "level_easy_12"; the whole name when it has no such form.
std::string TierOf(const std::string& levelName);

}  // namespace Levelkit
