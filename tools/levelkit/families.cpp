#include "tools/levelkit/families.h"

#include <algorithm>

#include "tools/levelkit/generator.h"

namespace Levelkit {

namespace {

struct Rect {
  int x, z, w, h;
  bool Contains(Cell c, int margin = 0) const {
    return c.x >= x - margin && c.z >= z - margin && c.x < x + w + margin && c.z < z + h + margin;
  }
};

void Fill(Level& l, const Rect& r) {
  for (int z = r.z; z < r.z + r.h; ++z)
    for (int x = r.x; x < r.x + r.w; ++x) l.SetFloor({x, z}, true);
}

bool Inside(const Level& l, const Rect& r) { return r.x >= 0 && r.z >= 0 && r.x + r.w <= l.width && r.z + r.h <= l.height; }

// Rooms of two to four cells a side, each joined to an earlier one by a straight
// bridge one cell wide, which the block crosses lying along it or not at all.
Level Rooms(Prng& rng, bool large, int maxW, int maxH) {
  Level l(maxW, maxH);
  const int n = large ? rng.Between(3, 4) : rng.Between(2, 3);
  std::vector<Rect> rooms;
  const int lo = 2, hi = large ? 4 : 3;
  Rect first{0, 0, rng.Between(lo, hi), rng.Between(lo, hi)};
  first.x = rng.Below(maxW - first.w + 1);
  first.z = rng.Below(maxH - first.h + 1);
  rooms.push_back(first);
  Fill(l, first);
  for (int tries = 0; tries < 60 && static_cast<int>(rooms.size()) < n; ++tries) {
    const Rect& from = rooms[static_cast<size_t>(rng.Below(static_cast<int>(rooms.size())))];
    Rect to{0, 0, rng.Between(lo, hi), rng.Between(lo, hi)};
    const int gap = rng.Between(1, large ? 3 : 2);
    const int dir = rng.Below(4);
    const bool vertical = dir < 2;
    // Line the rooms up so the bridge meets both.
    if (vertical) {
      to.x = from.x + rng.Between(-(to.w - 1), from.w - 1);
      to.z = dir == 0 ? from.z + from.h + gap : from.z - gap - to.h;
    } else {
      to.z = from.z + rng.Between(-(to.h - 1), from.h - 1);
      to.x = dir == 2 ? from.x - gap - to.w : from.x + from.w + gap;
    }
    if (!Inside(l, to)) continue;
    bool clear = true;
    for (int z = to.z - 1; z <= to.z + to.h && clear; ++z)
      for (int x = to.x - 1; x <= to.x + to.w && clear; ++x) clear = !l.HasFloor({x, z});
    if (!clear) continue;
    if (vertical) {
      const int a = std::max(from.x, to.x), b = std::min(from.x + from.w, to.x + to.w) - 1;
      const int bx = rng.Between(a, b);
      const int z0 = dir == 0 ? from.z + from.h : to.z + to.h;
      for (int k = 0; k < gap; ++k) l.SetFloor({bx, z0 + k}, true);
    } else {
      const int a = std::max(from.z, to.z), b = std::min(from.z + from.h, to.z + to.h) - 1;
      const int bz = rng.Between(a, b);
      const int x0 = dir == 3 ? from.x + from.w : to.x + to.w;
      for (int k = 0; k < gap; ++k) l.SetFloor({x0 + k, bz}, true);
    }
    rooms.push_back(to);
    Fill(l, to);
  }
  // Now and then a room loses a corner, so not every room is a plain rectangle.
  for (const Rect& r : rooms)
    if (r.w >= 3 && r.h >= 3 && rng.Chance(30)) l.SetFloor({r.x + (rng.Chance(50) ? 0 : r.w - 1), r.z + (rng.Chance(50) ? 0 : r.h - 1)}, false);
  if (static_cast<int>(rooms.size()) < n) return Level();
  return Crop(l);
}

// A spine one or two cells wide wandering over the board, with spurs one cell wide
// poking out of it into empty space: each spur is a dead end the block must enter
// standing or lying the right way, so the order of the spurs matters.
Level Spurs(Prng& rng, bool large, int maxW, int maxH) {
  Level l(maxW, maxH);
  const int wide = rng.Chance(40) ? 2 : 1;
  Cell c{rng.Below(maxW - wide + 1), rng.Below(maxH - wide + 1)};
  int dir = rng.Below(4);
  const int length = large ? rng.Between(12, 20) : rng.Between(6, 11);
  std::vector<Cell> spine;
  static const Cell kStep[4] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
  for (int i = 0, guard = 0; i < length && guard < 400; ++guard) {
    if (rng.Chance(30)) dir = rng.Below(4);
    const Cell n{c.x + kStep[dir].x, c.z + kStep[dir].z};
    if (n.x < 0 || n.z < 0 || n.x + wide > maxW || n.z + wide > maxH) {
      dir = rng.Below(4);
      continue;
    }
    c = n;
    for (int dz = 0; dz < wide; ++dz)
      for (int dx = 0; dx < wide; ++dx) l.SetFloor({c.x + dx, c.z + dz}, true);
    spine.push_back(c);
    ++i;
  }
  if (spine.empty()) return Level();
  const int spurs = large ? rng.Between(3, 6) : rng.Between(2, 4);
  for (int s = 0, tries = 0; s < spurs && tries < 80; ++tries) {
    const Cell from = spine[static_cast<size_t>(rng.Below(static_cast<int>(spine.size())))];
    const int d = rng.Below(4);
    const int len = rng.Between(1, 3);
    const Cell base{from.x + (d == 3 ? wide - 1 : 0), from.z + (d == 0 ? wide - 1 : 0)};
    std::vector<Cell> arm;
    bool ok = true;
    for (int k = 1; k <= len && ok; ++k) {
      const Cell a{base.x + kStep[d].x * k, base.z + kStep[d].z * k};
      if (!l.InBounds(a) || l.HasFloor(a)) ok = false;
      // The arm keeps clear of other floor beside it, so it stays a dead end.
      for (int side = -1; side <= 1 && ok; side += 2) {
        const Cell b{a.x + kStep[d].z * side, a.z + kStep[d].x * side};
        if (l.HasFloor(b)) ok = false;
      }
      const Cell ahead{a.x + kStep[d].x, a.z + kStep[d].z};
      if (k == len && l.HasFloor(ahead)) ok = false;
      arm.push_back(a);
    }
    if (!ok) continue;
    for (Cell a : arm) l.SetFloor(a, true);
    ++s;
  }
  return Crop(l);
}

// A square spiral track: drawn one cell wide on a grid, turning inwards wherever
// going on would come within a wall's width of the track already drawn, cut off
// somewhere along its last turns, sometimes scaled up for a two-wide track.
Level Spiral(Prng& rng, bool large, int maxW, int maxH) {
  const int scale = large && rng.Chance(40) ? 2 : 1;
  const int wall = 1;
  const int w = (large ? rng.Between(6, maxW) : rng.Between(5, 7)) / scale;
  const int h = (large ? rng.Between(7, maxH) : rng.Between(5, 8)) / scale;
  if (w < 4 || h < 4) return Level();
  Level track(w, h);
  static const Cell kStep[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  Cell c{0, 0};
  int dir = 0;
  std::vector<Cell> order{c};
  track.SetFloor(c, true);
  auto open = [&](Cell n, int d) {
    if (!track.InBounds(n) || track.HasFloor(n)) return false;
    for (int k = 1; k <= wall; ++k)
      if (track.HasFloor({n.x + kStep[d].x * k, n.z + kStep[d].z * k})) return false;
    return true;
  };
  std::vector<int> turnAt;  // length of the track at each turn
  for (int turnsLeft = 2; turnsLeft > 0;) {
    const Cell n{c.x + kStep[dir].x, c.z + kStep[dir].z};
    if (open(n, dir)) {
      c = n;
      track.SetFloor(c, true);
      order.push_back(c);
      turnsLeft = 2;
    } else {
      if (turnsLeft == 2) turnAt.push_back(static_cast<int>(order.size()));
      dir = (dir + 1) % 4;
      --turnsLeft;
    }
  }
  // Cut somewhere after the fourth turn: fewer would be a hook, not a spiral.
  if (turnAt.size() < 5) return Level();
  const int keep = rng.Between(turnAt[3] + 1, static_cast<int>(order.size()));
  Level l(w * scale, h * scale);
  for (int i = 0; i < keep; ++i)
    for (int dz = 0; dz < scale; ++dz)
      for (int dx = 0; dx < scale; ++dx) l.SetFloor({order[static_cast<size_t>(i)].x * scale + dx, order[static_cast<size_t>(i)].z * scale + dz}, true);
  // Bays of one or two cells beside the track, into the wall: the block must come
  // by standing or lying just so to fill one, which gives the track its point.
  const int bays = rng.Between(1, 3);
  auto lonely = [&](Cell n, Cell a, Cell b) {
    if (!l.InBounds(n) || l.HasFloor(n)) return false;
    for (Cell m : {Cell{n.x + 1, n.z}, Cell{n.x - 1, n.z}, Cell{n.x, n.z + 1}, Cell{n.x, n.z - 1}})
      if (l.HasFloor(m) && !(m == a) && !(m == b)) return false;
    return true;
  };
  for (int i = 0, tries = 0; i < bays && tries < 60; ++tries) {
    const int at = rng.Below(keep - 1);
    const Cell a = order[static_cast<size_t>(at)], b = order[static_cast<size_t>(at) + 1];
    if (scale != 1) break;
    const Cell along{b.x - a.x, b.z - a.z};
    const int side = rng.Chance(50) ? 1 : -1;
    const Cell off{-along.z * side, along.x * side};
    const Cell na{a.x + off.x, a.z + off.z}, nb{b.x + off.x, b.z + off.z};
    const bool pair = rng.Chance(60);
    if (!lonely(na, a, pair ? nb : a)) continue;
    if (pair && !lonely(nb, b, na)) continue;
    l.SetFloor(na, true);
    if (pair) l.SetFloor(nb, true);
    ++i;
  }
  // A nub or two on the outside: cells with one neighbour, only one pose reaches them.
  const int nubs = rng.Between(1, 2);
  for (int i = 0, tries = 0; i < nubs && tries < 40; ++tries) {
    const Cell n{rng.Below(l.width), rng.Below(l.height)};
    if (l.HasFloor(n)) continue;
    int around = 0;
    for (Cell m : {Cell{n.x + 1, n.z}, Cell{n.x - 1, n.z}, Cell{n.x, n.z + 1}, Cell{n.x, n.z - 1}}) around += l.HasFloor(m);
    if (around != 1) continue;
    l.SetFloor(n, true);
    ++i;
  }
  // The ends of the track are where a player expects to start.
  for (const Cell& end : {order.front(), order[static_cast<size_t>(keep - 1)]})
    l.markers.push_back({Data::ObjectType::Box, {end.x * scale, end.z * scale}, std::nullopt});
  return Crop(l);
}

// A board made symmetric by mirroring a half: a room layout or a wandering track,
// across one axis or both.
Level Symmetric(Prng& rng, bool large, int maxW, int maxH) {
  const bool both = rng.Chance(35);
  const int halfW = (maxW + 1) / 2;
  const int halfH = both ? (maxH + 1) / 2 : maxH;
  Level half;
  if (rng.Chance(50)) {
    half = Rooms(rng, false, halfW, halfH);
  } else {
    const int cells = large ? (both ? rng.Between(8, 12) : rng.Between(14, 22)) : (both ? rng.Between(4, 7) : rng.Between(7, 11));
    // One draw per statement: the order of a call's arguments is the compiler's.
    const int w = rng.Between(3, halfW);
    const int h = rng.Between(3, halfH);
    const int straight = rng.Between(20, 60);
    half = WalkBoard(rng, w, h, cells, straight);
    half.markers.clear();
  }
  if (half.FloorCount() == 0) return Level();
  // Either the halves share their middle column or they meet edge to edge.
  const bool shared = rng.Chance(50);
  const int W = half.width * 2 - (shared ? 1 : 0);
  const int H = both ? half.height * 2 - 1 : half.height;
  if (W > maxW || H > maxH) return Level();
  Level out(W, H);
  for (Cell c : half.FloorCells())
    for (Cell p : {c, Cell{W - 1 - c.x, c.z}}) {
      out.SetFloor(p, true);
      if (both) out.SetFloor({p.x, H - 1 - p.z}, true);
    }
  return out;
}

}  // namespace

std::string FamilyName(Family f) {
  switch (f) {
    case Family::Rooms: return "rooms";
    case Family::Symmetric: return "symmetric";
    case Family::Spiral: return "spiral";
    case Family::Spurs: return "spurs";
  }
  return "?";
}

Level FamilyBoard(Family f, Prng& rng, bool large) {
  switch (f) {
    case Family::Rooms: return Rooms(rng, large, kMaxWidth, kMaxHeight);
    case Family::Symmetric: return Symmetric(rng, large, kMaxWidth, kMaxHeight);
    case Family::Spiral: return Spiral(rng, large, kMaxWidth, kMaxHeight);
    case Family::Spurs: return Spurs(rng, large, kMaxWidth, kMaxHeight);
  }
  return Level();
}

Level Crop(const Level& in) {
  int minX = in.width, minZ = in.height, maxX = -1, maxZ = -1;
  for (Cell c : in.FloorCells()) {
    minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
    minZ = std::min(minZ, c.z), maxZ = std::max(maxZ, c.z);
  }
  if (maxX < 0) return in;
  Level out(maxX - minX + 1, maxZ - minZ + 1);
  for (Cell c : in.FloorCells()) out.SetFloor({c.x - minX, c.z - minZ}, true);
  for (Marker m : in.markers) {
    m.cell = {m.cell.x - minX, m.cell.z - minZ};
    out.markers.push_back(m);
  }
  return out;
}

}  // namespace Levelkit
