#include "tools/levelkit/shapes.h"

#include <algorithm>
#include <cmath>

#include "tools/levelkit/generator.h"

namespace Levelkit {

const std::vector<std::string>& TeachingBoards() {
  // 1-3: a few cells; 4-6: standing covers one cell, lying two; 7-8: cells only a
  // standing block reaches (the tips of the arms); 9-10: a pocket only a lying block
  // covers; 11: both together.
  static const std::vector<std::string> boards = {
      "#\n#\nS\n",
      "S###\n",
      "##\n##\nS#\n",
      "S######\n",
      "###\n###\nS##\n",
      "####\n####\n#...\nS...\n",
      "...#\n...#\n...#\nS###\n",
      "#..#\n#..#\n#..#\nS###\n",
      "S###\n.##.\n",
      "S###\n.##.\n.##.\n",
      "###.\nS###\n.###\n",
  };
  return boards;
}

namespace {

Level FromRows(const std::vector<std::string>& rows, int sx = 1, int sy = 1) {
  const int h = static_cast<int>(rows.size()) * sy;
  int w = 0;
  for (const auto& r : rows) w = std::max(w, static_cast<int>(r.size()) * sx);
  Level level(w, h);
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < static_cast<int>(rows[static_cast<size_t>(r)].size()); ++c)
      if (rows[static_cast<size_t>(r)][static_cast<size_t>(c)] == '#')
        for (int dy = 0; dy < sy; ++dy)
          for (int dx = 0; dx < sx; ++dx) level.SetFloor({c * sx + dx, h - 1 - (r * sy + dy)}, true);
  return level;
}

bool Fits(const Level& l) { return l.width <= kMaxWidth && l.height <= kMaxHeight && l.FloorCount() > 0; }

const std::vector<std::vector<std::string>>& Glyphs() {
  static const std::vector<std::vector<std::string>> glyphs = {
      {".#.", "#.#", "###", "#.#", "#.#"}, {"##.", "#.#", "##.", "#.#", "##."}, {".##", "#..", "#..", "#..", ".##"},
      {"##.", "#.#", "#.#", "#.#", "##."}, {"###", "#..", "##.", "#..", "###"}, {"###", "#..", "##.", "#..", "#.."},
      {".##", "#..", "#.#", "#.#", ".##"}, {"#.#", "#.#", "###", "#.#", "#.#"}, {"###", ".#.", ".#.", ".#.", "###"},
      {"..#", "..#", "..#", "#.#", "###"}, {"#.#", "#.#", "##.", "#.#", "#.#"}, {"#..", "#..", "#..", "#..", "###"},
      {"#.#", "###", "###", "#.#", "#.#"}, {"###", "#.#", "#.#", "#.#", "#.#"}, {"###", "#.#", "#.#", "#.#", "###"},
      {"###", "#.#", "###", "#..", "#.."}, {"###", "#.#", "#.#", "###", "..#"}, {"###", "#.#", "##.", "#.#", "#.#"},
      {"###", "#..", "###", "..#", "###"}, {"###", ".#.", ".#.", ".#.", ".#."}, {"#.#", "#.#", "#.#", "#.#", "###"},
      {"#.#", "#.#", "#.#", "#.#", ".#."}, {"#.#", "#.#", "###", "###", "#.#"}, {"#.#", "#.#", ".#.", "#.#", "#.#"},
      {"#.#", "#.#", "###", ".#.", ".#."}, {"###", "..#", ".#.", "#..", "###"}, {"###", "#.#", "#.#", "#.#", "###"},
      {".#.", "##.", ".#.", ".#.", "###"}, {"###", "..#", "###", "#..", "###"}, {"###", "..#", ".##", "..#", "###"},
      {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "##."}, {"#..", "#..", "###", "#.#", "###"},
      {"###", "..#", "..#", "..#", "..#"}, {"###", "#.#", "###", "#.#", "###"}, {"###", "#.#", "###", "..#", "..#"},
  };
  return glyphs;
}

Level Ring(int w, int h, int thick) {
  Level l(w, h);
  for (int z = 0; z < h; ++z)
    for (int x = 0; x < w; ++x)
      if (x < thick || z < thick || x >= w - thick || z >= h - thick) l.SetFloor({x, z}, true);
  return l;
}

Level Ellipse(int w, int h, double hole) {
  Level l(w, h);
  const double cx = (w - 1) / 2.0, cz = (h - 1) / 2.0, rx = w / 2.0, rz = h / 2.0;
  for (int z = 0; z < h; ++z)
    for (int x = 0; x < w; ++x) {
      const double d = std::pow((x - cx) / rx, 2) + std::pow((z - cz) / rz, 2);
      if (d <= 1.0 && d >= hole * hole) l.SetFloor({x, z}, true);
    }
  return l;
}

Level Diamond(int w, int h, bool hollow) {
  Level l(w, h);
  const double cx = (w - 1) / 2.0, cz = (h - 1) / 2.0;
  for (int z = 0; z < h; ++z)
    for (int x = 0; x < w; ++x) {
      const double d = std::abs(x - cx) / (w / 2.0) + std::abs(z - cz) / (h / 2.0);
      if (d <= 1.0 && (!hollow || d >= 0.5)) l.SetFloor({x, z}, true);
    }
  return l;
}

// A square spiral track `width` cells wide with walls of one empty cell.
Level Spiral(int w, int h, int width) {
  Level l(w, h);
  int x0 = 0, z0 = 0, x1 = w - 1, z1 = h - 1;
  int side = 0;
  const int step = width + 1;
  while (x0 <= x1 && z0 <= z1) {
    for (int k = 0; k < width; ++k) {
      if (side % 4 == 0)  // bottom edge
        for (int x = x0; x <= x1; ++x) l.SetFloor({x, z0 + k}, z0 + k <= z1);
      else if (side % 4 == 1)  // right edge
        for (int z = z0; z <= z1; ++z) l.SetFloor({x1 - k, z}, x1 - k >= x0);
      else if (side % 4 == 2)  // top edge
        for (int x = x0; x <= x1; ++x) l.SetFloor({x, z1 - k}, z1 - k >= z0);
      else
        for (int z = z0; z <= z1; ++z) l.SetFloor({x0 + k, z}, x0 + k <= x1);
    }
    if (side % 4 == 0) z0 += width;
    else if (side % 4 == 1) x1 -= width;
    else if (side % 4 == 2) z1 -= width;
    else x0 += width;
    // Leave one empty cell between the turns of the track.
    if (side % 4 == 0 && side > 0) x0 += 1;
    if (side % 4 == 1) z0 += 1;
    if (side % 4 == 2) x1 -= 1;
    if (side % 4 == 3) z1 -= 1;
    ++side;
    (void)step;
  }
  return l;
}

// A random walk board made symmetric by mirroring across one or both axes.
Level Mirrored(Prng& rng, int w, int h, int cells, bool both) {
  const Level half = WalkBoard(rng, w, h, cells, 40);
  const int W = half.width * 2 - (rng.Chance(50) ? 1 : 0);
  const int H = both ? half.height * 2 - 1 : half.height;
  if (W > kMaxWidth || H > kMaxHeight) return Level();
  Level out(W, H);
  for (Cell c : half.FloorCells()) {
    const Cell m{W - 1 - c.x, c.z};
    for (Cell p : {c, m}) {
      out.SetFloor(p, true);
      if (both) out.SetFloor({p.x, H - 1 - p.z}, true);
    }
  }
  return out;
}

const std::vector<std::vector<std::string>>& Figures() {
  static const std::vector<std::vector<std::string>> figures = {
      {".##.##.", "#######", "#######", "#######", ".#####.", "..###..", "...#..."},  // heart
      {"...#...", "..###..", "#######", ".#####.", "..###..", ".##.##.", "##...##"},  // star
      {"...#...", "..###..", ".#####.", "#######", "..###..", "..###..", "..###..", "..###.."},  // arrow
      {"..###..", "..###..", "#######", "#######", "#######", "..###..", "..###.."},  // plus
      {"##...##", "###.###", ".#####.", "..###..", ".#####.", "###.###", "##...##"},  // cross
      {"#######", "#.....#", "#.###.#", "#.#.#.#", "#.###.#", "#.....#", "#######"},  // target
      {"..##..", ".####.", "######", "######", ".####.", "..##..", "..##..", ".####."},  // tree
      {"###.###", "###.###", "#######", "..###..", "#######", "###.###", "###.###"},  // bone
      {"##.....", "###....", "####...", "#####..", "######.", "#######"},  // stairs
      {".#####.", "##...##", "##...##", "#######", "##...##", "##...##"},  // arch
      {"#.#.#", "#####", "#####", ".###.", ".###.", "#####"},  // crown
      {"..#..", ".###.", "#####", "#####", "##.##", "#...#"},  // ship
  };
  return figures;
}

}  // namespace

std::vector<Shape> BonusShapes(Prng& rng) {
  std::vector<Shape> out;
  auto add = [&](const std::string& family, Level l) {
    if (Fits(l)) out.push_back({family, std::move(l)});
  };
  for (const auto& g : Glyphs()) {
    add("letter", FromRows(g, 2, 2));
    add("letter", FromRows(g, 3, 2));
  }
  for (const auto& f : Figures()) {
    add("figure", FromRows(f));
    std::vector<std::string> wide;
    for (const auto& r : f) wide.push_back(r);
    add("figure", FromRows(f, 1, 2));
  }
  for (int w = 5; w <= 9; ++w)
    for (int h = w; h <= 12; h += 2) {
      add("ring", Ring(w, h, 2));
      if (w >= 6) add("ring", Ring(w, h, 3));
    }
  for (int w = 5; w <= 9; ++w)
    for (int h = w; h <= 12; h += 3) {
      add("disc", Ellipse(w, h, 0.0));
      add("disc", Ellipse(w, h, 0.5));
      add("diamond", Diamond(w, h, false));
      add("diamond", Diamond(w, h, true));
    }
  for (int w = 6; w <= 9; ++w)
    for (int h = w; h <= 12; h += 2) {
      add("spiral", Spiral(w, h, 1));
      add("spiral", Spiral(w, h, 2));
    }
  for (int i = 0; i < 60; ++i) add("mirror", Mirrored(rng, 5, 8, 8 + i % 12, i % 3 == 0));
  return out;
}

}  // namespace Levelkit
