#include "gameplay/box_rules.h"

#include "gameplay/directions.h"
#include "util/errors.h"

namespace Gameplay::BoxRules {
namespace {

enum Orientation { Standing = 0, AlongZ = 1, AlongX = 2 };

Orientation OrientationOf(const Pose& p) {
  if (!p.isLandscape) return Standing;
  return p.isUp ? AlongZ : AlongX;
}

// Move test, one row per orientation, one entry per direction (Up, Down, Left, Right).
// Each cell is ref + base + d * axis, with d = 0 when isLeft, -1 otherwise, and axis the
// unit vector the block lies along (none while standing).
struct MoveEntry {
  int count;
  Cell base[2];
};
constexpr MoveEntry kMoveTable[3][4] = {
    // standing
    {{2, {{0, 1}, {0, 2}}}, {2, {{0, -1}, {0, -2}}}, {2, {{-1, 0}, {-2, 0}}}, {2, {{1, 0}, {2, 0}}}},
    // lying along z
    {{1, {{0, 2}, {}}}, {1, {{0, -1}, {}}}, {2, {{-1, 0}, {-1, 1}}}, {2, {{1, 0}, {1, 1}}}},
    // lying along x
    {{2, {{0, 1}, {1, 1}}}, {2, {{0, -1}, {1, -1}}}, {1, {{-1, 0}, {}}}, {1, {{2, 0}, {}}}},
};
constexpr Cell kAxis[3] = {{0, 0}, {0, 1}, {1, 0}};

// Roll table: reference cell change when isLeft was true / false, the orientation
// after, and whether isLeft flips.
struct RollEntry {
  Cell deltaLeft;
  Cell deltaRight;
  Orientation after;
  bool flip;
};
constexpr RollEntry kRollTable[3][4] = {
    // standing
    {{{0, 1}, {0, 2}, AlongZ, false},
     {{0, -1}, {0, -2}, AlongZ, true},
     {{-1, 0}, {-2, 0}, AlongX, true},
     {{1, 0}, {2, 0}, AlongX, false}},
    // lying along z
    {{{0, 2}, {0, 1}, Standing, true},
     {{0, -1}, {0, -2}, Standing, false},
     {{-1, 0}, {-1, 0}, AlongZ, false},
     {{1, 0}, {1, 0}, AlongZ, false}},
    // lying along x
    {{{0, 1}, {0, 1}, AlongX, false},
     {{0, -1}, {0, -1}, AlongX, false},
     {{-1, 0}, {-2, 0}, Standing, false},
     {{2, 0}, {1, 0}, Standing, true}},
};

int Index(Direction d) { return static_cast<int>(d); }

}  // namespace

CellList Footprint(const Pose& p) {
  const Cell r = p.ref;
  switch (OrientationOf(p)) {
    case Standing:
      return CellList(r);
    case AlongZ:
      return p.isLeft ? CellList(r, {r.x, r.z + 1}) : CellList({r.x, r.z - 1}, r);
    case AlongX:
      return p.isLeft ? CellList(r, {r.x + 1, r.z}) : CellList({r.x - 1, r.z}, r);
  }
  return CellList(r);
}

CellList MoveCells(const Pose& p, Direction dir) {
  const Orientation o = OrientationOf(p);
  const MoveEntry& e = kMoveTable[o][Index(dir)];
  const int d = p.isLeft ? 0 : -1;
  auto at = [&](const Cell& b) {
    return Cell{p.ref.x + b.x + d * kAxis[o].x, p.ref.z + b.z + d * kAxis[o].z};
  };
  return e.count == 1 ? CellList(at(e.base[0])) : CellList(at(e.base[0]), at(e.base[1]));
}

Pose Roll(const Pose& p, Direction dir) {
  const RollEntry& e = kRollTable[OrientationOf(p)][Index(dir)];
  const Cell& delta = p.isLeft ? e.deltaLeft : e.deltaRight;
  Pose next = p;
  next.ref = {p.ref.x + delta.x, p.ref.z + delta.z};
  // A standing block has no lying axis; isUp is cleared so equal states compare equal.
  if (e.after == Standing) {
    next.isLandscape = false;
    next.isUp = false;
  } else {
    next.isLandscape = true;
    next.isUp = e.after == AlongZ;
  }
  if (e.flip) next.isLeft = !p.isLeft;
  return next;
}

Direction Opposite(Direction d) { return Directions::Of(d).opposite; }

Direction DirectionFromVector(glm::vec3 v) {
  if (const auto d = Directions::FromVector(v)) return *d;
  throw Utils::InvalidOperationError();
}

glm::vec3 VectorFromDirection(Direction d) { return Directions::Of(d).vector; }

}  // namespace Gameplay::BoxRules
