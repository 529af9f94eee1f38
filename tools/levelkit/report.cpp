/*
 * Groups report entries by the tier word in their names, reduces each group to counts, ranges and
 * medians, and lays these out as a fixed-width table. Grouping holds pointers into the caller's
 * vector, so the entries must stay in place until TierReport returns.
 */
#include "tools/levelkit/report.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace Levelkit {

std::string TierOf(const std::string& name) {
  const std::string prefix = "level_";
  if (name.rfind(prefix, 0) != 0) return name;
  const size_t end = name.find('_', prefix.size());
  // In "level_easy_12" the second '_' is at 10 and the prefix is 6 long, so 4 characters are
  // taken; without a second '_' the rest of the name is the tier.
  return name.substr(prefix.size(), end == std::string::npos ? std::string::npos : end - prefix.size());
}

namespace {
// Sorts its own copy and needs at least one value; an even count averages the middle two, so {3,
// 4} gives 3.5.
double Median(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}
int Rank(const std::string& tier) {
  if (tier == "easy") return 0;
  if (tier == "hard") return 1;
  if (tier == "bonus") return 2;
  return 3;
}
}  // namespace

std::vector<TierFigures> TierReport(const std::vector<ReportEntry>& entries) {
  std::map<std::pair<int, std::string>, std::vector<const ReportEntry*>> byTier;
  for (const ReportEntry& e : entries) {
    const std::string t = TierOf(e.name);
    // The rank leads the key, so map order is report order; names of rank 3 then sort
    // alphabetically.
    byTier[{Rank(t), t}].push_back(&e);
  }
  std::vector<TierFigures> out;
  for (const auto& [key, list] : byTier) {
    TierFigures f;
    f.tier = key.second;
    f.count = static_cast<int>(list.size());
    std::vector<int> cells, rolls;
    for (const ReportEntry* e : list) {
      cells.push_back(e->floorCells);
      // An unsolvable level adds no rolls but still counts as unproven below.
      if (e->solution.status != Solution::Status::Unsolvable) rolls.push_back(e->solution.rolls);
      if (e->solution.status != Solution::Status::Optimal) ++f.unproven;
    }
    f.cellsMin = *std::min_element(cells.begin(), cells.end());
    f.cellsMax = *std::max_element(cells.begin(), cells.end());
    f.cellsMedian = Median(cells);
    // Cells always has a value, as a tier exists only through an entry; rolls is empty when the
    // whole tier is unsolvable, and its figures then stay 0.
    if (!rolls.empty()) {
      f.rollsMin = *std::min_element(rolls.begin(), rolls.end());
      f.rollsMax = *std::max_element(rolls.begin(), rolls.end());
      f.rollsMedian = Median(rolls);
    }
    out.push_back(f);
  }
  return out;
}

std::string FormatReport(const std::vector<ReportEntry>& entries) {
  std::string s = "tier    count  floor cells (min-max, median)  minimum rolls (min-max, median)\n";
  char line[200];
  for (const TierFigures& f : TierReport(entries)) {
    std::snprintf(line, sizeof line, "%-7s %5d  %4d-%-4d  %6.1f               %4d-%-4d  %6.1f%s\n", f.tier.c_str(),
                  f.count, f.cellsMin, f.cellsMax, f.cellsMedian, f.rollsMin, f.rollsMax, f.rollsMedian,
                  f.unproven ? ("  (" + std::to_string(f.unproven) + " not proven optimal)").c_str() : "");
    s += line;
  }
  return s;
}

}  // namespace Levelkit
