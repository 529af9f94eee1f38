#include "tools/levelkit/generator.h"

#include <algorithm>
#include <set>

#include <cmath>
#include <optional>
#include <stdexcept>

#include "tools/levelkit/shapes.h"
#include "tools/levelkit/state_graph.h"
#include "tools/levelkit/validator.h"

namespace Levelkit {

namespace BR = Gameplay::BoxRules;

std::string BoardKey(const Level& level) {
  const std::vector<Cell> cells = level.FloorCells();
  std::string best;
  for (int t = 0; t < 8; ++t) {
    std::vector<Cell> moved;
    for (Cell c : cells) {
      int x = c.x, z = c.z;
      if (t & 1) std::swap(x, z);
      if (t & 2) x = -x;
      if (t & 4) z = -z;
      moved.push_back({x, z});
    }
    int minX = moved[0].x, minZ = moved[0].z, maxX = minX, maxZ = minZ;
    for (Cell c : moved) {
      minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
      minZ = std::min(minZ, c.z), maxZ = std::max(maxZ, c.z);
    }
    const int w = maxX - minX + 1, h = maxZ - minZ + 1;
    std::string key = std::to_string(w) + "x" + std::to_string(h) + ":";
    std::string bits(static_cast<size_t>(w * h), '0');
    for (Cell c : moved) bits[static_cast<size_t>((c.z - minZ) * w + (c.x - minX))] = '1';
    key += bits;
    if (best.empty() || key < best) best = key;
  }
  return best;
}

namespace {

// Shrinks the board to the floor's bounding box, moving the markers along.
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

}  // namespace

Level WalkBoard(Prng& rng, int w, int h, int targetCells, int straightPercent) {
  Level level(w, h);
  BR::Pose pose{{rng.Below(w), rng.Below(h)}};
  level.SetFloor(pose.ref, true);
  level.markers.push_back({Data::ObjectType::Box, pose.ref, std::nullopt});
  int count = 1;
  int last = rng.Below(4);
  const int maxSteps = targetCells * 40;
  for (int step = 0; step < maxSteps && count < targetCells; ++step) {
    int d = rng.Chance(straightPercent) ? last : rng.Below(4);
    const Direction dir = BR::AllDirections[static_cast<size_t>(d)];
    const BR::CellList cells = BR::MoveCells(pose, dir);
    if (!std::all_of(cells.begin(), cells.end(), [&](Cell c) { return level.InBounds(c); })) continue;
    pose = BR::Roll(pose, dir);
    for (Cell c : cells)
      if (!level.HasFloor(c)) {
        level.SetFloor(c, true);
        ++count;
      }
    last = d;
  }
  return Crop(level);
}

namespace {

constexpr Data::ObjectType kDecorations[] = {Data::ObjectType::ExitPoint, Data::ObjectType::Normal,
                                             Data::ObjectType::Color, Data::ObjectType::Plus};

// Some levels carry a few markers the board shows but play ignores.
void Decorate(Prng& rng, Level& level) {
  if (!rng.Chance(35)) return;
  const Cell start = level.Starts().front();
  std::vector<Cell> cells;
  for (Cell c : level.FloorCells())
    if (!(c == start)) cells.push_back(c);
  const int n = std::min(static_cast<int>(cells.size()), rng.Between(1, 3));
  for (int i = 0; i < n; ++i) {
    const int k = rng.Below(static_cast<int>(cells.size()));
    Marker m{kDecorations[rng.Below(4)], cells[static_cast<size_t>(k)], std::nullopt};
    if (rng.Chance(50)) m.state = rng.Below(2);
    level.markers.push_back(m);
    cells.erase(cells.begin() + k);
  }
}

Level WithStart(const Level& floor, Cell start) {
  Level l = floor;
  l.markers.clear();
  l.markers.push_back({Data::ObjectType::Box, start, std::nullopt});
  return l;
}

struct Graded {
  Level level;
  Solution solution;
};

// Valid, proven and new: anything else is thrown away.
std::optional<Graded> Grade(const Level& level, const std::set<std::string>& used, uint64_t budget) {
  if (level.width > kMaxWidth || level.height > kMaxHeight) return std::nullopt;
  if (!CheckLevel(level).ok || used.count(BoardKey(level))) return std::nullopt;
  Solution s = Solve(StateGraph::Build(level, level.Starts().front()), {budget});
  if (s.status != Solution::Status::Optimal) return std::nullopt;
  return Graded{level, std::move(s)};
}

// Share of floor cells a lying block can only reach from standing: the narrow parts.
double Narrowness(const Level& level) {
  const StateGraph g = StateGraph::Build(level, level.Starts().front());
  std::vector<bool> wide(static_cast<size_t>(g.floorCount), false);
  for (const auto& n : g.nodes)
    if (n.cover[1] != StateGraph::kNone)
      for (int t : n.next)
        if (t != StateGraph::kNone && g.nodes[static_cast<size_t>(t)].cover[1] != StateGraph::kNone)
          for (int c : g.nodes[static_cast<size_t>(t)].cover) wide[static_cast<size_t>(c)] = true;
  return 1.0 - static_cast<double>(std::count(wide.begin(), wide.end(), true)) / g.floorCount;
}

// Cells covered only standing, and cells covered only lying.
std::pair<int, int> OneWayCells(const Level& level) {
  const StateGraph g = StateGraph::Build(level, level.Starts().front());
  std::vector<int> how(static_cast<size_t>(g.floorCount), 0);
  for (const auto& n : g.nodes)
    for (int c : n.cover)
      if (c != StateGraph::kNone) how[static_cast<size_t>(c)] |= n.cover[1] == StateGraph::kNone ? 1 : 2;
  return {static_cast<int>(std::count(how.begin(), how.end(), 1)), static_cast<int>(std::count(how.begin(), how.end(), 2))};
}

constexpr uint64_t kEasyBudget = 200'000;
constexpr uint64_t kHardBudget = 400'000;
constexpr uint64_t kBonusBudget = 200'000;

}  // namespace

std::vector<GeneratedLevel> GenerateLevelSet(const GenerateOptions& options) {
  std::vector<GeneratedLevel> out;
  std::set<std::string> used;
  auto settle = [&](const std::string& name, Graded g, Prng& rng) {
    used.insert(BoardKey(g.level));
    Decorate(rng, g.level);
    out.push_back({name, std::move(g.level), std::move(g.solution)});
    if (options.onLevel) options.onLevel(out.back());
  };

  // Easy: the drawn first levels, then walks that grow in size and in rolls.
  const auto& teaching = TeachingBoards();
  int lastRolls = 0;
  for (int k = 1; k <= options.easy; ++k) {
    Prng rng(Prng::Mix(options.seed, static_cast<uint64_t>(k)));
    const std::string name = "level_easy_" + std::to_string(k);
    if (k <= static_cast<int>(teaching.size())) {
      auto g = Grade(LevelFromAscii(teaching[static_cast<size_t>(k - 1)]), used, kEasyBudget);
      if (!g) throw std::logic_error("first level " + std::to_string(k) + " does not grade");
      lastRolls = g->solution.rolls;
      settle(name, std::move(*g), rng);
      continue;
    }
    const double t = (k - 12) / 185.0;
    const int cells = static_cast<int>(std::lround(9 + 23 * t));
    const double rolls = 6 + 14 * t;
    std::optional<Graded> best;
    double bestScore = 1e9;
    for (int attempt = 0; attempt < 40 && bestScore > 0.05; ++attempt) {
      const int w = std::min(kMaxWidth, rng.Between(3, 4 + cells / 5));
      const int h = std::min(kMaxHeight, rng.Between(3, 5 + cells / 4));
      auto g = Grade(WalkBoard(rng, w, h, cells, rng.Between(10, 70)), used, kEasyBudget);
      if (!g || g->solution.rolls < lastRolls - 3) continue;
      const double score = std::abs(g->solution.rolls - rolls) / rolls +
                           std::abs(g->level.FloorCount() - cells) / static_cast<double>(cells);
      if (score < bestScore) bestScore = score, best = std::move(g);
    }
    if (!best) throw std::logic_error("no board for " + name);
    lastRolls = std::max(lastRolls, best->solution.rolls);
    settle(name, std::move(*best), rng);
  }

  // Hard: bigger boards of narrow tracks, with cells reachable one way only.
  for (int k = 1; k <= options.hard; ++k) {
    Prng rng(Prng::Mix(options.seed ^ 0x4A5Dull, static_cast<uint64_t>(k)));
    const std::string name = "level_hard_" + std::to_string(k);
    const double t = (k - 1) / 45.0;
    const int cells = static_cast<int>(std::lround(36 + 14 * t));
    std::optional<Graded> best;
    double bestScore = -1;
    for (int attempt = 0; attempt < 30; ++attempt) {
      auto g = Grade(WalkBoard(rng, rng.Between(7, kMaxWidth), rng.Between(9, kMaxHeight), cells, rng.Between(45, 80)),
                     used, kHardBudget);
      if (!g) continue;
      const auto [standingOnly, lyingOnly] = OneWayCells(g->level);
      const double narrow = Narrowness(g->level);
      if (standingOnly == 0 || narrow < 0.3) continue;
      const double score = g->solution.rolls + 10 * narrow + lyingOnly * 0.1;
      if (score > bestScore) bestScore = score, best = std::move(g);
      if (attempt >= 12 && best) break;
    }
    if (!best) throw std::logic_error("no board for " + name);
    settle(name, std::move(*best), rng);
  }

  // Bonus: playful shapes, each from the start that makes it moderately hard.
  if (options.bonus > 0) {
    Prng rng(Prng::Mix(options.seed ^ 0xB0B5ull, 0));
    std::vector<std::pair<std::string, Graded>> found;
    for (const Shape& shape : BonusShapes(rng)) {
      std::vector<Cell> starts = shape.level.FloorCells();
      std::optional<Graded> pick;
      for (int tries = 0; tries < 6 && !starts.empty(); ++tries) {
        const int i = rng.Below(static_cast<int>(starts.size()));
        auto g = Grade(WithStart(shape.level, starts[static_cast<size_t>(i)]), used, kBonusBudget);
        starts.erase(starts.begin() + i);
        if (!g || g->solution.rolls < 10 || g->solution.rolls > 40) continue;
        if (!pick || g->solution.rolls > pick->solution.rolls) pick = std::move(g);
      }
      if (!pick) continue;
      bool dup = false;
      for (const auto& f : found) dup = dup || BoardKey(f.second.level) == BoardKey(pick->level);
      if (!dup) found.push_back({shape.family, std::move(*pick)});
    }
    // Take families in turn so every kind of shape is in the set, then order by rolls.
    std::vector<std::string> families;
    for (const auto& f : found)
      if (std::find(families.begin(), families.end(), f.first) == families.end()) families.push_back(f.first);
    std::vector<Graded> chosen;
    std::vector<bool> taken(found.size(), false);
    while (static_cast<int>(chosen.size()) < options.bonus) {
      bool any = false;
      for (const std::string& fam : families)
        for (size_t i = 0; i < found.size() && static_cast<int>(chosen.size()) < options.bonus; ++i)
          if (!taken[i] && found[i].first == fam) {
            taken[i] = any = true;
            chosen.push_back(found[i].second);
            break;
          }
      if (!any) throw std::logic_error("not enough bonus shapes: " + std::to_string(chosen.size()));
    }
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](const Graded& a, const Graded& b) { return a.solution.rolls < b.solution.rolls; });
    for (size_t i = 0; i < chosen.size(); ++i) settle("level_bonus_" + std::to_string(i + 1), chosen[i], rng);
  }
  return out;
}

}  // namespace Levelkit
