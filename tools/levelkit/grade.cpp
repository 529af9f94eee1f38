/*
 * Scores a level on its state graph, where a node is a pose with the floor cells it covers and the
 * poses one roll away, and node 0 is the start. What a player has painted travels beside the node
 * as a bit mask. GradeSolved runs the random and naive trials and the greedy player, then, for a
 * proven optimum, maps the shortest solutions to count the rolls that go against greed. GradeLevel
 * builds and solves the graph before handing over to it. FormatGrades turns finished grades into a
 * table and per-pool summaries checked against targets.
 */
#include "tools/levelkit/grade.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "app/constants.h"
#include "tools/levelkit/prng.h"

namespace Levelkit {

namespace {

constexpr int kNone = StateGraph::kNone;

// Set of painted floor cells, one bit per floor index: index 70 is bit 6 of w[1]. Set and Has do
// no range check, so an index must be below 128.
struct Mask {
  uint64_t w[2] = {0, 0};
  void Set(int i) { w[i >> 6] |= uint64_t{1} << (i & 63); }
  bool Has(int i) const { return (w[i >> 6] >> (i & 63)) & 1; }
  int Count() const { return std::popcount(w[0]) + std::popcount(w[1]); }
  bool operator==(const Mask&) const = default;
};

// Tiles a node covers that `m` has not painted yet.
int NewTiles(const StateGraph& g, int node, const Mask& m) {
  int n = 0;
  // A cover slot can be kNone, which is not a floor index and must be skipped before it reaches
  // the mask.
  for (int c : g.nodes[static_cast<size_t>(node)].cover)
    if (c != kNone && !m.Has(c)) ++n;
  return n;
}

void PaintNode(const StateGraph& g, int node, Mask& m) {
  for (int c : g.nodes[static_cast<size_t>(node)].cover)
    if (c != kNone) m.Set(c);
}

// The tiles under the start pose count as painted before the first roll, for the players and the
// solution map alike, so their roll counts can be compared.
Mask StartMask(const StateGraph& g) {
  Mask m;
  PaintNode(g, 0, m);
  return m;
}

// Floor index 128 would address w[2], past the end of Mask. Each function that plays or maps a
// graph calls this before it builds its first mask.
void CheckSize(const StateGraph& g) {
  if (g.floorCount > 128) throw std::invalid_argument("grade: more than 128 floor cells");
}

// Floor cells of one level as a 4-neighbour grid, for the naive player's sense of "near".
struct FloorGrid {
  std::vector<std::array<int, 4>> next;  // floor index -> neighbour floor index or kNone
  explicit FloorGrid(const StateGraph& g) : next(static_cast<size_t>(g.floorCount)) {
    for (int i = 0; i < g.floorCount; ++i) {
      const Cell c = g.floorCells[static_cast<size_t>(i)];
      const Cell around[4] = {{c.x, c.z + 1}, {c.x, c.z - 1}, {c.x - 1, c.z}, {c.x + 1, c.z}};
      for (int k = 0; k < 4; ++k) {
        const Cell n = around[k];
        int idx = kNone;
        // x needs its own test because the flat index would wrap: on a board 5 wide, x = 5 at z =
        // 1 gives 10, which is cell (0, 2). Too large a z is caught by the size test on the index.
        if (n.x >= 0 && n.z >= 0 && n.x < g.width) {
          const size_t li = static_cast<size_t>(n.z * g.width + n.x);
          if (li < g.floorIndex.size()) idx = g.floorIndex[li];
        }
        next[static_cast<size_t>(i)][static_cast<size_t>(k)] = idx;
      }
    }
  }
  // Steps from every floor cell to the nearest unpainted one.
  std::vector<int> DistanceToUnpainted(const Mask& m) const {
    // A breadth-first search with every unpainted cell as a source at distance 0. Cells that no
    // source reaches keep 1 << 20, far above any real distance on 128 cells and small enough to
    // add 1 to without overflow.
    std::vector<int> d(next.size(), 1 << 20);
    std::deque<int> q;
    for (size_t i = 0; i < next.size(); ++i)
      if (!m.Has(static_cast<int>(i))) d[i] = 0, q.push_back(static_cast<int>(i));
    while (!q.empty()) {
      const int c = q.front();
      q.pop_front();
      for (int n : next[static_cast<size_t>(c)])
        if (n != kNone && d[static_cast<size_t>(n)] > d[static_cast<size_t>(c)] + 1)
          d[static_cast<size_t>(n)] = d[static_cast<size_t>(c)] + 1, q.push_back(n);
    }
    return d;
  }
};

// Rolls between every two nodes, and from every node to the nearest pose covering
// each floor cell: the lower bound of the shortest-solution map.
struct Distances {
  int n = 0, cells = 0;
  std::vector<uint16_t> toCover;  // node * cells + cell
  // Runs one breadth-first search per node s and fills row s of toCover. UINT16_MAX means no pose
  // reachable from s covers the cell, which makes Bound so large that the state gets pruned.
  explicit Distances(const StateGraph& g) : n(static_cast<int>(g.nodes.size())), cells(g.floorCount) {
    toCover.assign(static_cast<size_t>(n) * static_cast<size_t>(cells), UINT16_MAX);
    std::vector<int> d(static_cast<size_t>(n));
    // A plain array serves as the queue: a node enters it once, when its distance stops being -1,
    // so n slots are enough.
    std::vector<int> q(static_cast<size_t>(n));
    for (int s = 0; s < n; ++s) {
      std::fill(d.begin(), d.end(), -1);
      size_t head = 0, tail = 0;
      d[static_cast<size_t>(s)] = 0;
      q[tail++] = s;
      uint16_t* row = &toCover[static_cast<size_t>(s) * static_cast<size_t>(cells)];
      while (head < tail) {
        const int u = q[head++];
        // Poses leave the queue in order of distance, so the first one to cover a cell gives its
        // fewest rolls and later ones must not overwrite it.
        for (int c : g.nodes[static_cast<size_t>(u)].cover)
          if (c != kNone && row[c] == UINT16_MAX) row[c] = static_cast<uint16_t>(d[static_cast<size_t>(u)]);
        for (int v : g.nodes[static_cast<size_t>(u)].next)
          if (v != kNone && d[static_cast<size_t>(v)] < 0) d[static_cast<size_t>(v)] = d[static_cast<size_t>(u)] + 1, q[tail++] = v;
      }
    }
  }
  // No sequence from `node` with `m` painted finishes in fewer rolls.
  int Bound(int node, const Mask& m) const {
    const uint16_t* row = &toCover[static_cast<size_t>(node) * static_cast<size_t>(cells)];
    int far = 0, left = 0;
    for (int c = 0; c < cells; ++c)
      if (!m.Has(c)) ++left, far = std::max<int>(far, row[c]);
    // Takes the larger of two lower bounds: rolls to the farthest unpainted cell, and unpainted
    // cells at two per roll, rounded up. With 7 cells left and the farthest 3 rolls away it is
    // max(3, 4) = 4. This holds as long as a pose covers at most two cells; a bound too high would
    // drop real solutions.
    return std::max(far, (left + 1) / 2);
  }
};

// The same pose with different tiles painted is a different state, since what remains to be done
// differs.
struct State {
  int node;
  Mask m;
  bool operator==(const State&) const = default;
};
struct StateHash {
  // Mixes both mask words and the node, then folds high bits into low ones. Equality compares the
  // full state, so a collision costs time but cannot merge two states.
  size_t operator()(const State& s) const {
    uint64_t h = s.m.w[0] * 0x9E3779B97F4A7C15ull ^ (s.m.w[1] + 0x632BE59BD9B4E019ull) * 0xBF58476D1CE4E5B9ull;
    h ^= static_cast<uint64_t>(s.node) * 0x94D049BB133111EBull;
    return static_cast<size_t>(h ^ (h >> 31));
  }
};

}  // namespace

// An unknown againstGreed is -1, not 0, so a level that could not be mapped is not called filler.
// For a 30-roll optimum the greedy limit is 34.5: 34 rolls pass, 35 do not.
bool LevelGrade::Filler() const {
  return againstGreed == 0 && naiveFinish >= 0.9 && greedyRolls <= solution.rolls * 1.15;
}

// Returns 0 for an empty graph and -1 when an unpainted tile cannot be reached. Otherwise each
// pass makes one roll, which either paints or comes one roll closer to a pose that paints, so the
// loop ends.
int GreedyRolls(const StateGraph& g) {
  CheckSize(g);
  if (g.nodes.empty()) return 0;
  Mask m = StartMask(g);
  int node = 0, rolls = 0;
  const int total = g.floorCount;
  std::vector<int> from(g.nodes.size());
  while (m.Count() < total) {
    // bestNew starts at 0 and the comparison is strict, so best stays kNone exactly when no roll
    // paints, and the first of several equal rolls wins.
    int best = kNone, bestNew = 0;
    for (int t : g.nodes[static_cast<size_t>(node)].next)
      if (t != kNone && NewTiles(g, t, m) > bestNew) best = t, bestNew = NewTiles(g, t, m);
    if (best == kNone) {
      // Nothing paints from here: the first roll of a shortest way to a pose that does.
      std::fill(from.begin(), from.end(), -2);
      // Breadth-first search for the nearest pose that paints. In from, -2 is unseen, -1 is the
      // root, and any other value is the node it was reached from.
      std::deque<int> q{node};
      from[static_cast<size_t>(node)] = -1;
      int goal = kNone;
      while (!q.empty() && goal == kNone) {
        const int u = q.front();
        q.pop_front();
        for (int v : g.nodes[static_cast<size_t>(u)].next)
          if (v != kNone && from[static_cast<size_t>(v)] == -2) {
            from[static_cast<size_t>(v)] = u;
            if (NewTiles(g, v, m) > 0) {
              goal = v;
              break;
            }
            q.push_back(v);
          }
      }
      if (goal == kNone) return -1;  // some tile is out of reach
      while (from[static_cast<size_t>(goal)] != node) goal = from[static_cast<size_t>(goal)];
      // The walk back along from has left goal at the neighbour of node that begins the path. One
      // roll of the path is made here; the next pass searches again from there.
      best = goal;
    }
    PaintNode(g, best, m);
    node = best;
    ++rolls;
  }
  return rolls;
}

// Plays one trial, drawing one random number per roll, so a graph and seed repeat the same game.
// An empty graph or a pose without legal rolls counts as not finished.
bool NaiveFinishes(const StateGraph& g, uint64_t seed, int maxRolls) {
  CheckSize(g);
  if (g.nodes.empty()) return false;
  const FloorGrid grid(g);
  Prng rng(seed);
  Mask m = StartMask(g);
  int node = 0;
  std::vector<int> choice;
  for (int roll = 0; roll < maxRolls; ++roll) {
    // Tested before each roll, so finishing early ends the trial; the test after the loop covers a
    // board completed by the very last roll.
    if (m.Count() == g.floorCount) return true;
    choice.clear();
    int most = 0;
    for (int t : g.nodes[static_cast<size_t>(node)].next)
      if (t != kNone) most = std::max(most, NewTiles(g, t, m));
    for (int t : g.nodes[static_cast<size_t>(node)].next)
      if (most > 0 && t != kNone && NewTiles(g, t, m) == most) choice.push_back(t);
    // An empty choice means that no legal roll paints. The mask is not full here, so the distance
    // search has at least one source.
    if (choice.empty()) {
      // Head for the nearest unpainted tile as if the block were a single cell.
      const std::vector<int> d = grid.DistanceToUnpainted(m);
      int here = 1 << 30;
      for (int c : g.nodes[static_cast<size_t>(node)].cover)
        if (c != kNone) here = std::min(here, d[static_cast<size_t>(c)]);
      int best = 1 << 30;
      for (int t : g.nodes[static_cast<size_t>(node)].next) {
        if (t == kNone) continue;
        int near = 1 << 30;
        for (int c : g.nodes[static_cast<size_t>(t)].cover)
          if (c != kNone) near = std::min(near, d[static_cast<size_t>(c)]);
        // A strictly nearer roll discards the earlier candidates and equal ones are collected. If
        // the block stands 3 steps away and its rolls lead to 2, 2 and 4, it picks between the two
        // 2s; if they lead to 3 and 4, none is nearer and all legal rolls become candidates.
        if (near < best) best = near, choice.clear();
        if (near == best) choice.push_back(t);
      }
      // No roll gets nearer: it tries any roll rather than rock back and forth.
      if (best >= here) {
        choice.clear();
        for (int t : g.nodes[static_cast<size_t>(node)].next)
          if (t != kNone) choice.push_back(t);
      }
    }
    if (choice.empty()) return false;
    node = choice[static_cast<size_t>(rng.Below(static_cast<int>(choice.size())))];
    PaintNode(g, node, m);
  }
  return m.Count() == g.floorCount;
}

bool RandomFinishes(const StateGraph& g, uint64_t seed, int maxRolls) {
  CheckSize(g);
  if (g.nodes.empty()) return false;
  Prng rng(seed);
  Mask m = StartMask(g);
  int node = 0;
  // One slot per roll direction; n counts the legal ones, so the draw is uniform over them and
  // kNone is never picked.
  int legal[4];
  for (int roll = 0; roll < maxRolls && m.Count() < g.floorCount; ++roll) {
    int n = 0;
    for (int t : g.nodes[static_cast<size_t>(node)].next)
      if (t != kNone) legal[n++] = t;
    if (n == 0) return false;
    node = legal[rng.Below(n)];
    PaintNode(g, node, m);
  }
  return m.Count() == g.floorCount;
}

// Works in two passes. Forward, it spreads from the start one roll at a time, keeping the states
// that may still finish in time; backward, it marks those on a shortest solution and compares
// their rolls with the greedy ones. On an empty graph, a negative length, too many states or no
// solution of that length it returns with known still false.
ShortestSolutions MapShortestSolutions(const StateGraph& g, int rolls, size_t maxStates) {
  CheckSize(g);
  ShortestSolutions out;
  if (g.nodes.empty() || rolls < 0) return out;
  const Distances dist(g);
  struct Info {
    // A double, because the number of sequences can grow exponentially with the rolls. Above 2^53
    // it is approximate.
    double paths = 0;  // sequences from the start reaching this state at this step
    bool onShortest = false;
  };
  using Layer = std::unordered_map<State, Info, StateHash>;
  // layers[k] holds the states after exactly k rolls, hence one layer more than there are rolls.
  std::vector<Layer> layers(static_cast<size_t>(rolls) + 1);
  layers[0][{0, StartMask(g)}].paths = 1;
  size_t kept = 1;
  for (int k = 0; k < rolls; ++k) {
    Layer& next = layers[static_cast<size_t>(k) + 1];
    for (const auto& [s, info] : layers[static_cast<size_t>(k)]) {
      for (int t : g.nodes[static_cast<size_t>(s.node)].next) {
        if (t == kNone) continue;
        Mask m = s.m;
        PaintNode(g, t, m);
        // Drops a state that cannot finish within the given length: with rolls = 10 and k = 6, a
        // bound of 4 gives 7 + 4 = 11 and the state goes. This is what keeps the layers small.
        if (k + 1 + dist.Bound(t, m) > rolls) continue;
        // Sequences that meet in the same pose with the same tiles painted share one entry and
        // their path counts add up. Layer k is complete before it is expanded, so info.paths is
        // final here.
        auto [it, fresh] = next.try_emplace(State{t, m});
        it->second.paths += info.paths;
        // kept covers all layers together, since they all stay in memory for the backward pass.
        if (fresh && ++kept > maxStates) return out;
      }
    }
  }
  // Back from the finished states: which states lie on some shortest solution.
  for (auto& [s, info] : layers[static_cast<size_t>(rolls)])
    if (s.m.Count() == g.floorCount) info.onShortest = true, out.count += info.paths;
  if (out.count == 0) return out;  // `rolls` was not a reachable optimum
  std::vector<bool> greedyStep(static_cast<size_t>(rolls), false);
  // Must run from the last layer to the first: a state lies on a shortest solution if one of its
  // rolls leads to a marked state in the next layer.
  for (int k = rolls - 1; k >= 0; --k) {
    const Layer& next = layers[static_cast<size_t>(k) + 1];
    for (auto& [s, info] : layers[static_cast<size_t>(k)]) {
      // The maximum is over all legal rolls, including those whose result was pruned, because the
      // greedy player would consider them too.
      int most = 0;
      for (int t : g.nodes[static_cast<size_t>(s.node)].next)
        if (t != kNone) most = std::max(most, NewTiles(g, t, s.m));
      for (int t : g.nodes[static_cast<size_t>(s.node)].next) {
        if (t == kNone) continue;
        Mask m = s.m;
        PaintNode(g, t, m);
        auto it = next.find(State{t, m});
        if (it == next.end() || !it->second.onShortest) continue;
        info.onShortest = true;
        // One shortest solution whose roll paints as many tiles as the best roll clears step k. If
        // the best paints 2 and every roll staying on a shortest solution paints 1, from every
        // marked state of the layer, the step stays false and counts as against greed.
        if (NewTiles(g, t, s.m) == most) greedyStep[static_cast<size_t>(k)] = true;
      }
    }
  }
  out.againstGreed = static_cast<int>(std::count(greedyStep.begin(), greedyStep.end(), false));
  out.known = true;
  return out;
}

// Grades from the first start marker when there are several, and throws when there is none.
LevelGrade GradeLevel(const Level& level, const GradeOptions& o) {
  const std::vector<Cell> starts = level.Starts();
  if (starts.empty()) throw std::invalid_argument("grade: the level has no start");
  const StateGraph g = StateGraph::Build(level, starts.front());
  return GradeSolved(g, Solve(g, {o.solveBudget}), o);
}

LevelGrade GradeSolved(const StateGraph& g, const Solution& solution, const GradeOptions& o) {
  LevelGrade r;
  r.tiles = g.floorCount;
  r.solution = solution;
  // An unsolvable level keeps its zero shares and the unknown againstGreed, as no player could
  // finish it.
  if (r.solution.status == Solution::Status::Unsolvable) return r;
  int finished = 0;
  // Each trial has a seed mixed from its own number, so its outcome does not depend on the others
  // and raising the trial count keeps the earlier ones.
  for (int t = 0; t < o.randomTrials; ++t)
    finished += RandomFinishes(g, Prng::Mix(o.randomSeed, static_cast<uint64_t>(t)), o.maxRolls);
  r.randomFinish = o.randomTrials ? static_cast<double>(finished) / o.randomTrials : 0;
  finished = 0;
  for (int t = 0; t < o.naiveTrials; ++t)
    finished += NaiveFinishes(g, Prng::Mix(o.naiveSeed, static_cast<uint64_t>(t)), o.maxRolls);
  r.naiveFinish = o.naiveTrials ? static_cast<double>(finished) / o.naiveTrials : 0;
  r.greedyRolls = GreedyRolls(g);
  // Mapping needs the proven optimum as its length. Without it, or past the state limit,
  // againstGreed stays -1 and shortestSolutions 0.
  if (r.solution.status == Solution::Status::Optimal) {
    const ShortestSolutions s = MapShortestSolutions(g, r.solution.rolls, o.maxOptimalStates);
    if (s.known) r.againstGreed = s.againstGreed, r.shortestSolutions = s.count;
  }
  return r;
}

namespace {

// Takes its argument by value because it sorts. An even count averages the two middle values: 10,
// 12, 15, 21 gives 13.5.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct PoolTargets {
  int minRolls, maxRolls;
  double naiveMax;   // every level at or below, unless againstGreedMin is met instead
  int againstMin;
  bool either;       // pool 1: at least one move against greed OR naive at most naiveMax
};

std::string Figures(const std::string& title, const std::vector<const GradedLevel*>& v, const PoolTargets* t) {
  std::vector<double> rolls, tiles, rpt, rnd, naive, extra, against, count;
  int unknown = 0, filler = 0, missed = 0, unproven = 0;
  for (const GradedLevel* l : v) {
    const LevelGrade& g = l->grade;
    if (g.solution.status != Solution::Status::Optimal) ++unproven;
    rolls.push_back(g.solution.rolls);
    tiles.push_back(g.tiles);
    rpt.push_back(g.RollsPerTile());
    rnd.push_back(g.randomFinish);
    naive.push_back(g.naiveFinish);
    extra.push_back(g.GreedyExtra());
    // Unmapped levels stay out of these two lists, so the -1 placeholder does not drag down the
    // range and median.
    if (g.Known()) against.push_back(g.againstGreed), count.push_back(g.shortestSolutions);
    else ++unknown;
    if (g.Filler()) ++filler;
    if (t) {
      const bool rollsOk = g.solution.rolls >= t->minRolls && g.solution.rolls <= t->maxRolls;
      // For pool 1 either sign of difficulty will do: no move against greed but a naive finish of
      // 0.65 passes. For pool 2 both are needed: three moves against greed with a naive finish of
      // 0.5 misses. An unknown -1 fails the greed test, and an unproven optimum misses in both.
      const bool hard = t->either ? (g.againstGreed >= t->againstMin || g.naiveFinish <= t->naiveMax)
                                  : (g.againstGreed >= t->againstMin && g.naiveFinish <= t->naiveMax);
      if (!rollsOk || !hard || g.solution.status != Solution::Status::Optimal) ++missed;
    }
  }
  // Repeats fmt three times in one format string, so it must hold exactly one conversion for a
  // double. The empty case returns first because min_element would give an end iterator that
  // cannot be dereferenced.
  auto range = [](const std::vector<double>& x, const char* fmt) {
    if (x.empty()) return std::string("-");
    char b[120];
    const std::string f = std::string(fmt) + "-" + fmt + " (median " + fmt + ")";
    std::snprintf(b, sizeof b, f.c_str(), *std::min_element(x.begin(), x.end()), *std::max_element(x.begin(), x.end()),
                  Median(x));
    return std::string(b);
  };
  auto share = [](const std::vector<double>& x, auto pred) {
    return static_cast<int>(std::count_if(x.begin(), x.end(), pred));
  };
  std::string s = title + ": " + std::to_string(v.size()) + " levels\n";
  s += "  optimal rolls        " + range(rolls, "%.0f") + "\n";
  s += "  tiles                " + range(tiles, "%.0f") + "\n";
  s += "  rolls per tile       " + range(rpt, "%.2f") + "\n";
  s += "  random finish        " + range(rnd, "%.2f") + "\n";
  s += "  naive finish         " + range(naive, "%.2f") + "; at most 0.7: " +
       std::to_string(share(naive, [](double x) { return x <= 0.7; })) + ", at most 0.4: " +
       std::to_string(share(naive, [](double x) { return x <= 0.4; })) + "\n";
  s += "  greedy extra rolls   " + range(extra, "%.0f") + "\n";
  s += "  moves against greed  " + range(against, "%.0f") + "; none: " +
       std::to_string(share(against, [](double x) { return x == 0; })) + ", two or more: " +
       std::to_string(share(against, [](double x) { return x >= 2; })) + "\n";
  s += "  shortest solutions   " + range(count, "%.0f") + "\n";
  s += "  filler               " + std::to_string(filler) + " (no move against greed, naive finish >= 0.9, greedy within 15%)\n";
  if (unknown) s += "  not mapped           " + std::to_string(unknown) + "\n";
  if (unproven) s += "  NOT PROVEN optimal   " + std::to_string(unproven) + "\n";
  if (t) {
    char b[200];
    if (t->either)
      std::snprintf(b, sizeof b, "  targets              %d-%d rolls, a move against greed or naive finish <= %.1f: %s\n",
                    t->minRolls, t->maxRolls, t->naiveMax, missed ? (std::to_string(missed) + " levels miss").c_str() : "met");
    else
      std::snprintf(b, sizeof b, "  targets              %d-%d rolls, naive finish <= %.1f, >= %d moves against greed: %s\n",
                    t->minRolls, t->maxRolls, t->naiveMax, t->againstMin,
                    missed ? (std::to_string(missed) + " levels miss").c_str() : "met");
    s += b;
  }
  return s;
}

}  // namespace

std::string FormatGrades(const std::vector<GradedLevel>& levels, const GradeOptions& o) {
  std::string s;
  char line[240];
  std::snprintf(line, sizeof line, "%-18s %5s %5s %5s %6s %6s %6s %7s %10s\n", "level", "rolls", "tiles", "r/t",
                "random", "naive", "greedy", "against", "shortest");
  s += line;
  // Points into levels, which outlives the map. If a name occurs twice, the later entry is used in
  // the summaries, while the table shows both.
  std::map<std::string, const GradedLevel*> byName;
  for (const GradedLevel& l : levels) {
    const LevelGrade& g = l.grade;
    byName[l.name] = &l;
    std::string rolls = std::to_string(g.solution.rolls);
    if (g.solution.status != Solution::Status::Optimal) rolls += "?";
    // The strings behind the c_str() calls are temporaries that live until this statement ends, so
    // they must be created inside the call.
    std::snprintf(line, sizeof line, "%-18s %5s %5d %5.2f %6.2f %6.2f %+6d %7s %10s%s\n", l.name.c_str(), rolls.c_str(),
                  g.tiles, g.RollsPerTile(), g.randomFinish, g.naiveFinish, g.GreedyExtra(),
                  g.Known() ? std::to_string(g.againstGreed).c_str() : "?",
                  g.Known() ? (g.shortestSolutions < 1e9 ? std::to_string(static_cast<long long>(g.shortestSolutions))
                                                         : std::string(">1e9"))
                                  .c_str()
                            : "?",
                  g.Filler() ? "  filler" : "");
    s += line;
  }
  std::snprintf(line, sizeof line,
                "\nrandom player: %d trials (seed %llu), naive player: %d trials (seed %llu), at most %d rolls each\n",
                o.randomTrials, static_cast<unsigned long long>(o.randomSeed), o.naiveTrials,
                static_cast<unsigned long long>(o.naiveSeed), o.maxRolls);
  s += line;

  // Looks up names in catalogue order and drops the skipped and ungraded ones, so grading part of
  // a pool summarises just that part.
  auto collect = [&](const std::vector<std::string>& names, const std::vector<std::string>& skip) {
    std::vector<const GradedLevel*> v;
    for (const std::string& n : names) {
      if (std::find(skip.begin(), skip.end(), n) != skip.end()) continue;
      auto it = byName.find(n);
      if (it != byName.end()) v.push_back(it->second);
    }
    return v;
  };
  const auto& defaults = C::GameplayConfig::DefaultLevels();
  const std::vector<std::string> defaultList(defaults.begin(), defaults.end());
  const auto first = collect(defaultList, {});
  if (!first.empty()) {
    std::string title = "first levels (1-";
    title += std::to_string(defaults.size());
    title += ")";
    s += "\n";
    s += Figures(title, first, nullptr);
  }
  static const PoolTargets kPool1{10, 20, 0.7, 1, true};
  static const PoolTargets kPool2{22, 36, 0.4, 2, false};
  for (const auto& [number, pool] : C::GameplayConfig::LevelPools()) {
    // The default levels never come out of a pool draw.
    const auto v = collect(std::vector<std::string>(pool.begin(), pool.end()), defaultList);
    if (v.empty()) continue;
    // Pools other than 1 and 2 get their figures without a target line.
    const PoolTargets* t = number == 1 ? &kPool1 : number == 2 ? &kPool2 : nullptr;
    std::string title = "pool ";
    title += std::to_string(number);
    title += " (without the first levels)";
    s += "\n";
    s += Figures(title, v, t);
  }
  return s;
}

}  // namespace Levelkit
