/*
 * Explores breadth first from the start pose and gives each distinct footprint one node. Build
 * numbers the floor cells first, because the footprint keys are checked against that table, then
 * appends nodes to the list while walking it. NodeOf later finds poses through the same keys.
 */
#include "gameplay/solver/pose_graph.h"

namespace Gameplay::Solver {

namespace BR = BoxRules;

int PoseGraph::FloorIndexOf(Cell c) const {
  if (c.x < 0 || c.z < 0 || c.x >= width || c.z >= height) return kNone;
  return floorIndex[static_cast<size_t>(c.z * width + c.x)];
}

// The first covered cell and which way the second lies.
int PoseGraph::FootprintKey(const Pose& p) const {
  const BR::CellList cells = BR::Footprint(p);
  for (Cell c : cells)
    if (FloorIndexOf(c) == kNone) return kNone;
  int kind = 0;
  if (cells.size() == 2) kind = cells[1].x != cells[0].x ? 1 : 2;
  // Three keys per cell: with width 5, a block on (2,1) and (3,1) gets (1 * 5 + 2) * 3 + 1 = 22.
  return (cells[0].z * width + cells[0].x) * 3 + kind;
}

int PoseGraph::NodeOf(const Pose& pose) const {
  const int key = FootprintKey(pose);
  return key == kNone ? kNone : nodeOfKey_[static_cast<size_t>(key)];
}

PoseGraph PoseGraph::Build(int width, int height, const std::vector<uint8_t>& floor, const Pose& start) {
  PoseGraph g;
  g.width = width;
  g.height = height;
  const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
  g.floorIndex.assign(cells, kNone);
  for (int z = 0; z < height; ++z)
    for (int x = 0; x < width; ++x) {
      const size_t i = static_cast<size_t>(z * width + x);
      // Cells past the end of a short `floor` count as having no tile.
      if (i < floor.size() && floor[i] != 0) {
        g.floorIndex[i] = static_cast<int>(g.floorCells.size());
        g.floorCells.push_back({x, z});
      }
    }
  g.floorCount = static_cast<int>(g.floorCells.size());
  g.nodeOfKey_.assign(cells * 3, kNone);
  if (g.FootprintKey(start) == kNone) return g;

  auto hasFloor = [&](Cell c) { return g.FloorIndexOf(c) != kNone; };
  auto add = [&](const Pose& p) {
    // Needs a pose wholly on floor, as kNone is no valid index: the start is checked above, rolls
    // by CanRoll.
    int& slot = g.nodeOfKey_[static_cast<size_t>(g.FootprintKey(p))];
    if (slot == kNone) {
      slot = static_cast<int>(g.nodes.size());
      Node n;
      n.pose = p;
      n.next.fill(kNone);
      n.cover.fill(kNone);
      int i = 0;
      for (Cell c : BR::Footprint(p)) n.cover[static_cast<size_t>(i++)] = g.FloorIndexOf(c);
      g.nodes.push_back(n);
    }
    return slot;
  };

  add(start);
  for (size_t i = 0; i < g.nodes.size(); ++i) {
    for (Direction d : BR::AllDirections) {
      // Copied, and the node indexed again below, because add may reallocate nodes and leave a
      // reference dangling.
      const Pose from = g.nodes[i].pose;
      if (!BR::CanRoll(from, d, hasFloor)) continue;
      const int to = add(BR::Roll(from, d));
      g.nodes[i].next[static_cast<size_t>(d)] = to;
    }
  }
  return g;
}

}  // namespace Gameplay::Solver
