#include "tools/levelkit/state_graph.h"

#include <unordered_map>

namespace Levelkit {

namespace BR = Gameplay::BoxRules;

StateGraph StateGraph::Build(const Level& level, Cell start) {
  StateGraph g;
  g.width = level.width;
  g.floorIndex.assign(level.floor.size(), kNone);
  for (Cell c : level.FloorCells()) {
    g.floorIndex[level.Index(c)] = static_cast<int>(g.floorCells.size());
    g.floorCells.push_back(c);
  }
  g.floorCount = static_cast<int>(g.floorCells.size());
  if (!level.HasFloor(start)) return g;

  // Key a pose by its footprint: the first covered cell and which way the second lies.
  auto key = [&](const Pose& p) {
    const BR::CellList cells = BR::Footprint(p);
    int kind = 0;
    if (cells.size() == 2) kind = cells[1].x != cells[0].x ? 1 : 2;
    return static_cast<int>(level.Index(cells[0])) * 3 + kind;
  };
  auto hasFloor = [&](Cell c) { return level.HasFloor(c); };

  std::unordered_map<int, int> nodeOf;
  auto add = [&](const Pose& p) {
    const auto [it, fresh] = nodeOf.emplace(key(p), static_cast<int>(g.nodes.size()));
    if (fresh) {
      Node n;
      n.pose = p;
      n.next.fill(kNone);
      n.cover.fill(kNone);
      int i = 0;
      for (Cell c : BR::Footprint(p)) n.cover[static_cast<size_t>(i++)] = g.floorIndex[level.Index(c)];
      g.nodes.push_back(n);
    }
    return it->second;
  };

  add(Pose{start});
  for (size_t i = 0; i < g.nodes.size(); ++i) {
    for (Direction d : BR::AllDirections) {
      const Pose from = g.nodes[i].pose;
      if (!BR::CanRoll(from, d, hasFloor)) continue;
      const int to = add(BR::Roll(from, d));
      g.nodes[i].next[static_cast<size_t>(d)] = to;
    }
  }
  return g;
}

}  // namespace Levelkit
