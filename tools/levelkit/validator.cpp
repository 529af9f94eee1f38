/*
 * Runs the checks from cheap to costly and stops at the first failure, so each one may rely on
 * those before it. The last two walk the graph of poses reachable from the start. CheckLevelText
 * puts parsing in front and turns its exceptions into a failed verdict.
 */
#include "tools/levelkit/validator.h"

#include <algorithm>
#include <exception>

#include "tools/levelkit/state_graph.h"

namespace Levelkit {

namespace BR = Gameplay::BoxRules;

std::string DescribeCell(const Level& level, Cell c) {
  // Appended piece by piece: g++ 12 warns falsely about chains of string `+`.
  std::string s = "(";
  s += std::to_string(c.x);
  s += ',';
  // Flips the row, since z counts from the bottom: on a board 4 high, z = 3 is row 0.
  s += std::to_string(level.height - 1 - c.z);
  s += ')';
  return s;
}

namespace {
// Keeps a reason short: 15 cells are given as the first 12 and "and 3 more".
std::string DescribeCells(const Level& level, const std::vector<Cell>& cells) {
  std::string out;
  constexpr size_t kShown = 12;
  for (size_t i = 0; i < cells.size() && i < kShown; ++i) {
    if (i) out += ' ';
    out += DescribeCell(level, cells[i]);
  }
  if (cells.size() > kShown) out += " and " + std::to_string(cells.size() - kShown) + " more";
  return out;
}
Verdict Fail(std::string reason) { return {false, std::move(reason)}; }
}  // namespace

Verdict CheckLevel(const Level& level) {
  if (level.width <= 0 || level.height <= 0) return Fail("empty board");
  if (level.FloorCount() == 0) return Fail("no floor cells");
  const std::vector<Cell> starts = level.Starts();
  if (starts.empty()) return Fail("no start_point");
  if (starts.size() > 1) return Fail(std::to_string(starts.size()) + " start_points at " + DescribeCells(level, starts));
  const Cell start = starts.front();
  if (!level.InBounds(start)) return Fail("start_point off the board at " + DescribeCell(level, start));
  if (!level.HasFloor(start)) return Fail("start_point on an empty cell at " + DescribeCell(level, start));

  const StateGraph graph = StateGraph::Build(level, start);
  // The graph has nodes only for a start on the floor, so the checks above must come before
  // front() is read.
  const auto& first = graph.nodes.front().next;
  if (std::all_of(first.begin(), first.end(), [](int n) { return n == StateGraph::kNone; }))
    return Fail("no roll possible from the start at " + DescribeCell(level, start));

  // One flag per floor index, set when some reachable pose covers that cell; unused cover slots
  // hold kNone and are skipped. This shows that each cell can be covered by itself, not that a
  // single route paints them all.
  std::vector<bool> covered(static_cast<size_t>(graph.floorCount), false);
  for (const auto& node : graph.nodes)
    for (int c : node.cover)
      if (c != StateGraph::kNone) covered[static_cast<size_t>(c)] = true;
  std::vector<Cell> missing;
  for (int c = 0; c < graph.floorCount; ++c)
    if (!covered[static_cast<size_t>(c)]) missing.push_back(graph.floorCells[static_cast<size_t>(c)]);
  if (!missing.empty())
    return Fail(std::to_string(missing.size()) + " floor cell" + (missing.size() > 1 ? "s" : "") +
                " the block can never cover: " + DescribeCells(level, missing));
  return {true, {}};
}

Verdict CheckLevelText(std::string_view text) {
  Level level;
  // Only loading is guarded, so an exception from CheckLevel itself still reaches the caller.
  try {
    level = LevelFromMap(Data::MapData::FromText(text));
  } catch (const std::exception& e) {
    return Fail(std::string("does not load: ") + e.what());
  }
  return CheckLevel(level);
}

}  // namespace Levelkit
