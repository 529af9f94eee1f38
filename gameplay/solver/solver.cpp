#include "gameplay/solver/solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <unordered_set>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>

#include "gameplay/directions.h"
#include "gameplay/solver/stable_order.h"

namespace Gameplay::Solver {

namespace {

// Painted cells by floor index, W words wide: the search copies these millions of
// times, so each board size gets the narrowest that fits.
template <int W>
struct Mask {
  uint64_t w[W] = {};
  void Set(int i) { w[i >> 6] |= uint64_t{1} << (i & 63); }
  bool Has(int i) const { return (w[i >> 6] >> (i & 63)) & 1; }
  int Count() const {
    int n = 0;
    for (int k = 0; k < W; ++k) n += Bits(w[k]);
    return n;
  }
  // std::popcount is a library call where the target has no instruction for it.
  static int Bits(uint64_t x) {
#if defined(__wasm__) || defined(__POPCNT__)
    return std::popcount(x);
#endif
    x -= (x >> 1) & 0x5555555555555555ull;
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
  }
  bool operator==(const Mask&) const = default;
  uint64_t Hash() const {
    uint64_t h = 0x632BE59BD9B4E019ull;
    for (int k = 0; k < W; ++k) h = (h ^ w[k]) * 0x9E3779B97F4A7C15ull + (h >> 31);
    return h;
  }
};
template <int W>
Mask<W> AndNot(const Mask<W>& a, const Mask<W>& b) {
  Mask<W> m;
  for (int k = 0; k < W; ++k) m.w[k] = a.w[k] & ~b.w[k];
  return m;
}
template <int W>
Mask<W> Or(const Mask<W>& a, const Mask<W>& b) {
  Mask<W> m;
  for (int k = 0; k < W; ++k) m.w[k] = a.w[k] | b.w[k];
  return m;
}
template <int W>
Mask<W> And(const Mask<W>& a, const Mask<W>& b) {
  Mask<W> m;
  for (int k = 0; k < W; ++k) m.w[k] = a.w[k] & b.w[k];
  return m;
}

char Letter(int d) { return Directions::Of(static_cast<Direction>(d)).letter; }

constexpr int kInf = std::numeric_limits<int>::max() / 2;

// What a session keeps between questions, whatever the width of its masks.
class Searcher {
 public:
  virtual ~Searcher() = default;
  virtual Solution Run(int startNode, const std::vector<bool>& painted, const SolveOptions& options) = 0;
#ifndef TESSARY_SOLVER_HINTS_ONLY  // for tests, which the download does not run
  virtual Detail::Bounds BoundsAt(int node, const std::vector<bool>& painted) = 0;
#endif
};

template <int W>
class Search final : public Searcher {
 public:
  using M = Mask<W>;

  Search(const PoseGraph& g, const SolveOptions& o) : g_(g), opt_(o), n_(static_cast<int>(g.nodes.size())) {
    for (int c = 0; c < g_.floorCount; ++c) full_.Set(c);
    BuildTables();
    stamp_.assign(static_cast<size_t>(n_), 0);
    queue_.resize(static_cast<size_t>(n_));
    dist_.resize(static_cast<size_t>(n_));
    const size_t maxEntries = std::max<size_t>(1024, opt_.tableBytes / sizeof(Entry));
    maxTable_ = std::bit_floor(maxEntries);
    table_.resize(std::min<size_t>(size_t{1} << 12, maxTable_));
  }

#ifndef TESSARY_SOLVER_HINTS_ONLY
  // Each bound on its own for the state (regions built whatever the budget).
  Detail::Bounds BoundsAt(int node, const std::vector<bool>& painted) override {
    Detail::Bounds b;
    if (node < 0 || node >= n_) return b;
    M m;
    for (int c = 0; c < g_.floorCount; ++c)
      if (painted[static_cast<size_t>(c)]) m.Set(c);
    m = Paint(m, node);
    const Counts k = CountsOf(m);
    if (k.open == 0) return b;
    const M open = AndNot(full_, m);
    int i = 0, j = g_.floorCount - 1;
    const uint16_t* order = &farOrder_[static_cast<size_t>(node) * g_.floorCount];
    while (!open.Has(order[i])) ++i;
    while (!open.Has(order[j])) --j;
    const int travel = std::max(far_[Offset(order[j], node)] - 1, 0);
    b.tour = Tour(node, open, order[i]);
    b.shape = Shape(node, open, k.open, travel, kInf);
    BuildRegions();
    b.regions = RegionBound(node, m);
    b.all = Bound(node, m, k);
    return b;
  }
#endif

  // `painted` by floor index; the cells under `startNode` are added. The table of
  // proven bounds stays from one run to the next: they hold for the states, not for
  // the question. A run that its budget cut short, asked again from the same state
  // with nothing asked in between, carries on where it stopped (a hint searched a
  // slice a frame): the narrow beam at its next layer, the deepening at its threshold
  // and each depth's next child, so no piece of work is done twice.
  Solution Run(int startNode, const std::vector<bool>& painted, const SolveOptions& options) override {
    opt_ = options;
    nodeLimit_ = opt_.nodeBudget;
    msLimit_ = opt_.timeBudgetMs;
    began_ = Clock::now();
    timeUp_ = false;
    nodes_ = 0;
    Solution sol;
    if (n_ == 0 || startNode < 0 || startNode >= n_) return sol;
    M start;
    for (int c = 0; c < g_.floorCount; ++c)
      if (painted[static_cast<size_t>(c)]) start.Set(c);
    start = Paint(start, startNode);
    for (int c = 0; c < g_.floorCount; ++c)
      if (!start.Has(c) && far_[Offset(c, startNode)] == kUnreachable) return sol;

    Counts counts;
    const M open = AndNot(full_, start);
    counts.open = open.Count();
    counts.narrow = And(open, corridor_).Count();
    counts.single = And(open, standingOnly_).Count();

#ifdef TESSARY_SOLVER_HINTS_ONLY  // a download's build asks small questions only
    const bool big = false;
#else
    const bool big = Big(opt_);
#endif
    big_ = big;
    const bool resumed = paused_.valid && paused_.node == startNode && paused_.start == start;
    if (!resumed) {
      paused_ = Paused{};
      paused_.node = startNode;
      paused_.start = start;
    }
    paused_.valid = false;  // until this run is cut short too
    resumeDepth_ = 0;

    // A narrow beam first: the proof usually beats it. Only a search that runs out
    // of budget pays for the wide one, whose answer it then gives. A small search held
    // to a clock holds its beam to it too: it answers without a way when the clock
    // runs out first, and goes on with the beam when asked again.
    const size_t narrow = std::min<size_t>(opt_.beamWidth, kFirstBeam);
    sol.status = Solution::Status::Bounded;
    if (!paused_.beamDone) {
      if (!Layers(paused_.beam, startNode, start, counts, narrow, false, big ? kUnheld : kClockOnly)) {
        paused_.valid = true;
        sol.lowerBound = Bound(startNode, start, counts);
        sol.nodes = nodes_;
        return sol;
      }
      paused_.moves = WayOf(paused_.beam, startNode, start);
      paused_.beam = {};
      paused_.beamDone = true;
    }
    sol.moves = paused_.moves;
    sol.rolls = static_cast<int>(sol.moves.size());

    int threshold = Bound(startNode, start, counts);
    if (resumed && paused_.threshold >= threshold) {
      threshold = paused_.threshold;
      resumeDepth_ = paused_.depth;
    }
    // A big budget goes first to the proof for a small share: most questions are
    // settled there. One that is not gets the wide beam and a polish of its best
    // sequence (a shorter one ends the proof sooner) before the proof goes on.
    bool widened = !big;
    if (big) Share(kFirstShare);
    // Boards past one word (none of the shipped levels) are the ones that need the
    // regions' bound from the first: its tables take a fraction of a second there.
    if (big && W > 1) BuildRegions();
    while (threshold < sol.rolls) {
      path_.clear();
      const int r = Dfs(startNode, start, counts, 0, threshold);
      resumeDepth_ = 0;
      if (r == kFound) {
        sol.moves = Spell(startNode, start);
        sol.rolls = static_cast<int>(sol.moves.size());
        break;
      }
      if (r == kOutOfBudget && !widened) {
        widened = true;
        Unshare();
        BuildRegions();
        Widen(startNode, start, counts, sol, threshold);
        Unshare();
        continue;
      }
      if (r == kOutOfBudget) {
        paused_.valid = true;
        paused_.threshold = threshold;
        paused_.depth = cutDepth_;
        if (!big && opt_.beamWidth > narrow) {
          std::string wide = Beam(startNode, start, counts, opt_.beamWidth, true);
          if (wide.size() < sol.moves.size()) sol.moves = std::move(wide);
          sol.rolls = static_cast<int>(sol.moves.size());
        }
        sol.lowerBound = threshold;
        sol.nodes = nodes_;
        // The best found may already meet the bound proven so far.
        if (sol.rolls <= sol.lowerBound) {
          sol.status = Solution::Status::Optimal;
          sol.lowerBound = sol.rolls;
        }
        return sol;
      }
      if (r >= kInf) return Solution{};
      threshold = r;
    }
    // Every shorter length failed, so what we hold is a minimum.
    sol.status = Solution::Status::Optimal;
    sol.lowerBound = sol.rolls;
    sol.nodes = nodes_;
    return sol;
  }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr uint8_t kUnreachable = 255;
  static constexpr int kFound = -1;
  static constexpr int kOutOfBudget = -2;
  static constexpr size_t kFirstBeam = 8;
  static constexpr double kFirstShare = 0.05;
  static constexpr double kBeamShare = 0.2;
  static constexpr double kPolishShare = 0.1;
  static constexpr size_t kPolished = 3;
  static constexpr uint64_t kUnlimitedShare = 2'000'000;
  static constexpr uint64_t kWindowNodes = 400'000;
  static constexpr int kLongestWindow = 32;

  // Open cells in all, in narrow places and where only a standing block goes: kept
  // up to date landing by landing instead of counted again.
  struct Counts {
    int open = 0;
    int narrow = 0;
    int single = 0;
  };

  struct Entry {
    M painted;
    uint16_t node = 0;
    uint8_t lb = 0;  // proven lower bound on rolls still needed
    bool used = false;
  };

  // A landing that paints something, reached from the expanded state by `cost` rolls
  // over painted cells only.
  struct Child {
    M painted;
    Counts counts;
    int node;
    int cost;
    int h;
    int gain;
  };

  // Node-major, so a bound reads one contiguous row.
  size_t Offset(int cell, int node) const { return static_cast<size_t>(node) * g_.floorCount + cell; }

  M Paint(M m, int node) const {
    for (int c : g_.nodes[static_cast<size_t>(node)].cover)
      if (c != PoseGraph::kNone) m.Set(c);
    return m;
  }
  bool Covered(const M& m, int node) const {
    const auto& cover = g_.nodes[static_cast<size_t>(node)].cover;
    return m.Has(cover[0]) && (cover[1] == PoseGraph::kNone || m.Has(cover[1]));
  }

  // far_[cell][node]: fewest rolls from node to any node covering the cell; and the
  // cell classes the counting bound needs.
  void BuildTables() {
    const size_t fc = static_cast<size_t>(g_.floorCount);
    std::vector<std::vector<int>> prev(static_cast<size_t>(n_));
    for (int s = 0; s < n_; ++s)
      for (int t : g_.nodes[static_cast<size_t>(s)].next)
        if (t != PoseGraph::kNone) prev[static_cast<size_t>(t)].push_back(s);
    far_.assign(fc * static_cast<size_t>(n_), kUnreachable);
    std::vector<bool> standingCover(fc, false), lyingCover(fc, false);
    partners_.assign(fc, M{});
    for (int s = 0; s < n_; ++s) {
      const auto& cover = g_.nodes[static_cast<size_t>(s)].cover;
      const bool lying = cover[1] != PoseGraph::kNone;
      for (int c : cover)
        if (c != PoseGraph::kNone) (lying ? lyingCover : standingCover)[static_cast<size_t>(c)] = true;
      if (lying) {
        partners_[static_cast<size_t>(cover[0])].Set(cover[1]);
        partners_[static_cast<size_t>(cover[1])].Set(cover[0]);
      }
    }
    for (int c = 0; c < g_.floorCount; ++c)
      if (standingCover[static_cast<size_t>(c)] && !lyingCover[static_cast<size_t>(c)]) standingOnly_.Set(c);
    near2_.assign(fc, M{});
    for (int c = 0; c < g_.floorCount; ++c) {
      const Cell a = g_.floorCells[static_cast<size_t>(c)];
      for (int dz = -2; dz <= 2; ++dz)
        for (int dx = -2; dx <= 2; ++dx) {
          const int i = std::abs(dx) + std::abs(dz) <= 2 ? g_.FloorIndexOf({a.x + dx, a.z + dz}) : PoseGraph::kNone;
          if (i != PoseGraph::kNone && i != c) near2_[static_cast<size_t>(c)].Set(i);
        }
    }
    // Lanes: lying poses joined by sideways rolls, each as the cells it covers.
    {
      std::vector<int> lane(static_cast<size_t>(n_), -1);
      for (int s = 0; s < n_; ++s) {
        if (g_.nodes[static_cast<size_t>(s)].cover[1] == PoseGraph::kNone || lane[static_cast<size_t>(s)] >= 0) continue;
        const int id = static_cast<int>(lanes_.size());
        lanes_.emplace_back();
        std::vector<int> stack{s};
        lane[static_cast<size_t>(s)] = id;
        while (!stack.empty()) {
          const int x = stack.back();
          stack.pop_back();
          for (int c : g_.nodes[static_cast<size_t>(x)].cover) lanes_.back().Set(c);
          for (int t : g_.nodes[static_cast<size_t>(x)].next)
            if (t != PoseGraph::kNone && g_.nodes[static_cast<size_t>(t)].cover[1] != PoseGraph::kNone &&
                lane[static_cast<size_t>(t)] < 0) {
              lane[static_cast<size_t>(t)] = id;
              stack.push_back(t);
            }
        }
      }
    }
    dominoes_.assign(fc, {});
    feeders_.assign(static_cast<size_t>(n_), {});
    for (int s = 0; s < n_; ++s) {
      const auto& cover = g_.nodes[static_cast<size_t>(s)].cover;
      if (cover[1] == PoseGraph::kNone) continue;
      dominoes_[static_cast<size_t>(cover[0])].push_back({cover[1], s});
      dominoes_[static_cast<size_t>(cover[1])].push_back({cover[0], s});
      for (int t : g_.nodes[static_cast<size_t>(s)].next) {
        if (t == PoseGraph::kNone) continue;
        const auto& to = g_.nodes[static_cast<size_t>(t)].cover;
        if (to[1] != PoseGraph::kNone) feeders_[static_cast<size_t>(t)].push_back({cover[0], cover[1]});
      }
    }

    // Narrow cells: no lying pose covering them can be entered from another lying pose.
    std::vector<bool> sidewaysEntered(static_cast<size_t>(n_), false);
    for (int s = 0; s < n_; ++s)
      if (g_.nodes[static_cast<size_t>(s)].cover[1] != PoseGraph::kNone)
        for (int t : g_.nodes[static_cast<size_t>(s)].next)
          if (t != PoseGraph::kNone && g_.nodes[static_cast<size_t>(t)].cover[1] != PoseGraph::kNone)
            sidewaysEntered[static_cast<size_t>(t)] = true;
    std::vector<bool> wide(fc, false);
    for (int s = 0; s < n_; ++s)
      if (sidewaysEntered[static_cast<size_t>(s)])
        for (int c : g_.nodes[static_cast<size_t>(s)].cover) wide[static_cast<size_t>(c)] = true;
    for (int c = 0; c < g_.floorCount; ++c)
      if (!wide[static_cast<size_t>(c)]) corridor_.Set(c);

    std::vector<int> queue;
    for (int c = 0; c < g_.floorCount; ++c) {
      queue.clear();
      for (int s = 0; s < n_; ++s) {
        const auto& cover = g_.nodes[static_cast<size_t>(s)].cover;
        if (cover[0] == c || cover[1] == c) {
          far_[Offset(c, s)] = 0;
          queue.push_back(s);
        }
      }
      for (size_t q = 0; q < queue.size(); ++q) {
        const int t = queue[q];
        for (int s : prev[static_cast<size_t>(t)])
          if (far_[Offset(c, s)] == kUnreachable) {
            far_[Offset(c, s)] = static_cast<uint8_t>(std::min(254, far_[Offset(c, t)] + 1));
            queue.push_back(s);
          }
      }
    }
    // cellDist_[a][b]: fewest rolls from a pose over a to one over b.
    cellDist_.assign(fc * fc, kUnreachable);
    for (int s = 0; s < n_; ++s)
      for (int a : g_.nodes[static_cast<size_t>(s)].cover) {
        if (a == PoseGraph::kNone) continue;
        uint8_t* row = &cellDist_[static_cast<size_t>(a) * fc];
        for (size_t b = 0; b < fc; ++b) row[b] = std::min(row[b], far_[Offset(static_cast<int>(b), s)]);
      }
    // Per node the cells farthest first, ties by index: counted out by distance, as
    // sorting them took over a third of building a hint's session in the page.
    farOrder_.resize(static_cast<size_t>(n_) * fc);
    for (int s = 0; s < n_; ++s) {
      uint16_t* order = &farOrder_[static_cast<size_t>(s) * fc];
      const uint8_t* row = &far_[Offset(0, s)];
      std::array<int, 257> from{};
      for (int c = 0; c < g_.floorCount; ++c) ++from[static_cast<size_t>(255 - row[c]) + 1];
      for (size_t d = 1; d < from.size(); ++d) from[d] += from[d - 1];
      for (int c = 0; c < g_.floorCount; ++c) order[from[static_cast<size_t>(255 - row[c])]++] = static_cast<uint16_t>(c);
    }
  }

  // Admissible, the largest of:
  //  - the farthest unpainted cell must be reached;
  //  - rolls to the nearest unpainted cell paint nothing, and after them the cells
  //    take at least as many landings as the counting bounds say;
  //  - a landing paints two new cells only when they touch, so each group of
  //    touching unpainted cells takes half its size, rounded up, in landings.
  // `limit`: the caller only needs to know whether the bound exceeds it.
  int Bound(int node, const M& painted, const Counts& k, int limit = kInf) {
    const int u = k.open;
    if (u == 0) return 0;
    const M open = AndNot(full_, painted);
    const uint16_t* order = &farOrder_[static_cast<size_t>(node) * g_.floorCount];
    int i = 0;
    while (!open.Has(order[i])) ++i;
    const int far = far_[Offset(order[i], node)];
    int j = g_.floorCount - 1;
    while (!open.Has(order[j])) --j;
    const int near = far_[Offset(order[j], node)];

    const int narrow = k.narrow;
    const int single = k.single;
    int count;
    if (near <= 1) {
      const bool standing = g_.nodes[static_cast<size_t>(node)].cover[1] == PoseGraph::kNone;
      count = CountBound(u, narrow, single, standing);
    } else {
      count = std::min(CountBound(u, narrow, single, true), CountBound(u, narrow, single, false));
    }
    const int travel = std::max(near - 1, 0);
    int cheap = std::max(far, travel + count);
#ifndef TESSARY_SOLVER_HINTS_ONLY
    if (!regionsOff_ && !regions_.empty() && cheap <= limit) cheap = std::max(cheap, RegionBound(node, painted));
#endif
    // The rest costs walks over the open cells: only when it may cut.
    if (cheap > limit) return cheap;
    // Walks through far cells cut most on long thin boards, the shape of the open
    // cells on round ones: on a big search the one that has cut more so far goes first
    // (a hint's small ones keep to walks first, the better order on shipped levels).
    if (big_ && shapeCuts_ > tourCuts_) {
      const int shape = std::max(cheap, Shape(node, open, u, travel, limit));
      if (shape > limit) return ++shapeCuts_, shape;
      const int tour = Tour(node, open, order[i]);
      if (tour > limit) ++tourCuts_;
      return std::max(shape, tour);
    }
    const int tour = std::max(cheap, Tour(node, open, order[i]));
    if (tour > limit) return ++tourCuts_, tour;
    const int shape = Shape(node, open, u, travel, limit);
    if (shape > limit) ++shapeCuts_;
    return std::max(tour, shape);
  }

  // Rolls split among windows of the floor: a landing counts one to the window of a
  // standing block's cell, half to each of a lying block's two. Every sequence pays
  // each window at least the least it can pay to paint that window's open cells with
  // the block going anywhere (landings elsewhere free), so the windows' least costs
  // add up to a bound. Each window's least costs, for every pose and painted subset,
  // are found once, backwards from all painted.
  struct Region {
    std::vector<int> cells;      // floor indices, bit i of a subset is cells[i]
    std::vector<uint16_t> bits;  // per node: the window's cells it covers
    std::vector<uint8_t> cost;   // per node and subset, in half rolls; 255 for never
    int k = 0;
  };

  // Squares of kRegionSide cells, a square with more than kRegionCells floor cells or
  // a table past kRegionBytes parted into its halves (the tables grow as two to the
  // cells, and with the poses), and no more windows once kRegionsBytes are taken,
  // so the biggest boards stay within memory and a fraction of a second. Built once, for big
  // budgets only: from the first on boards past one word, else when the proof first
  // runs out of its share, so the shipped levels, settled within it, never pay.
  void BuildRegions() {
#ifndef TESSARY_SOLVER_HINTS_ONLY
    if (regionsBuilt_) return;
    regionsBuilt_ = true;
    const int side = kRegionSide, cols = (g_.width + side - 1) / side;
    std::vector<std::vector<int>> cellsOf(static_cast<size_t>(cols * ((g_.height + side - 1) / side) * 2));
    std::vector<int> squareCells(cellsOf.size() / 2, 0);
    for (const Cell at : g_.floorCells) ++squareCells[static_cast<size_t>(at.z / side * cols + at.x / side)];
    for (int c = 0; c < g_.floorCount; ++c) {
      const Cell at = g_.floorCells[static_cast<size_t>(c)];
      const int square = at.z / side * cols + at.x / side;
      const int k = squareCells[static_cast<size_t>(square)];
      const bool split = k > kRegionCells || (static_cast<size_t>(n_) << k) > kRegionBytes;
      const bool upper = split && at.z % side >= side / 2;
      cellsOf[static_cast<size_t>(square * 2 + (upper ? 1 : 0))].push_back(c);
    }
    std::vector<std::vector<int>> prev(static_cast<size_t>(n_));
    for (int s = 0; s < n_; ++s)
      for (int t : g_.nodes[static_cast<size_t>(s)].next)
        if (t != PoseGraph::kNone) prev[static_cast<size_t>(t)].push_back(s);
    size_t bytes = 0;
    for (auto& cells : cellsOf) {
      // A window left out only weakens the bound: the biggest boards get some.
      const size_t need = static_cast<size_t>(n_) << cells.size();
      if (cells.empty() || bytes + need > kRegionsBytes) continue;
      bytes += need;
      Region w;
      w.cells = cells;
      w.k = static_cast<int>(cells.size());
      const size_t subsets = size_t{1} << w.k;
      w.bits.assign(static_cast<size_t>(n_), 0);
      std::vector<uint8_t> half(static_cast<size_t>(n_), 0);
      for (int s = 0; s < n_; ++s) {
        const auto& cover = g_.nodes[static_cast<size_t>(s)].cover;
        for (int i = 0; i < w.k; ++i)
          for (int c : cover)
            if (c == cells[static_cast<size_t>(i)]) {
              w.bits[static_cast<size_t>(s)] |= static_cast<uint16_t>(1u << i);
              half[static_cast<size_t>(s)] += cover[1] == PoseGraph::kNone ? 2 : 1;
            }
      }
      w.cost.assign(static_cast<size_t>(n_) * subsets, 255);
      auto at = [&](int node, size_t sub) -> uint8_t& { return w.cost[static_cast<size_t>(node) * subsets + sub]; };
      std::vector<std::vector<int>> bucket(256);
      std::vector<int> d(static_cast<size_t>(n_));
      for (size_t sub = subsets; sub-- > 0;) {
        for (int p = 0; p < n_; ++p) {
          int best = sub == subsets - 1 ? 0 : 255;
          if (best)
            for (int t : g_.nodes[static_cast<size_t>(p)].next) {
              if (t == PoseGraph::kNone) continue;
              const size_t to = sub | w.bits[static_cast<size_t>(t)];
              if (to == sub) continue;
              best = std::min(best, half[static_cast<size_t>(t)] + at(t, to));
            }
          d[static_cast<size_t>(p)] = best;
          if (best < 255) bucket[static_cast<size_t>(best)].push_back(p);
        }
        // Landings that paint nothing new in the window, cheapest first.
        for (int v = 0; v < 255; ++v)
          for (size_t q = 0; q < bucket[static_cast<size_t>(v)].size(); ++q) {
            const int t = bucket[static_cast<size_t>(v)][q];
            if (d[static_cast<size_t>(t)] != v) continue;
            if ((sub | w.bits[static_cast<size_t>(t)]) != sub) continue;
            const int via = v + half[static_cast<size_t>(t)];
            if (via >= 255) continue;
            for (int p : prev[static_cast<size_t>(t)])
              if (via < d[static_cast<size_t>(p)]) {
                d[static_cast<size_t>(p)] = via;
                bucket[static_cast<size_t>(via)].push_back(p);
              }
          }
        for (auto& b : bucket) b.clear();
        for (int p = 0; p < n_; ++p) at(p, sub) = static_cast<uint8_t>(d[static_cast<size_t>(p)]);
      }
      regions_.push_back(std::move(w));
    }
#endif
  }

  int RegionBound(int node, const M& painted) const {
    int half = 0;
    for (const Region& w : regions_) {
      size_t sub = 0;
      for (int i = 0; i < w.k; ++i) sub |= static_cast<size_t>(painted.Has(w.cells[static_cast<size_t>(i)])) << i;
      half += w.cost[(static_cast<size_t>(node) << w.k) + sub];
    }
    return (half + 1) / 2;
  }
  std::vector<Region> regions_;
  bool regionsBuilt_ = false;
  bool regionsOff_ = false;  // a beam that ranks as the search did before them
  static constexpr int kRegionSide = 4;
  static constexpr int kRegionCells = 14;
  static constexpr size_t kRegionBytes = size_t{8} << 20;    // one window's table at most
  static constexpr size_t kRegionsBytes = size_t{32} << 20;  // all of them

  // The block must get over each of a few open cells far apart: the shortest way
  // through them in any order, each leg the fewest rolls between poses over them.
  int Tour(int node, const M& open, int farthest) const {
    constexpr int kStops = 4;
    const size_t fc = static_cast<size_t>(g_.floorCount);
    int stop[kStops] = {farthest};
    int count = 1;
    for (; count < kStops; ++count) {
      int pick = -1, best = 0;
      for (int k = 0; k < W; ++k)
        for (uint64_t bits = open.w[k]; bits; bits &= bits - 1) {
          const int c = k * 64 + std::countr_zero(bits);
          int d = kInf;
          for (int j = 0; j < count; ++j) d = std::min(d, static_cast<int>(cellDist_[static_cast<size_t>(stop[j]) * fc + static_cast<size_t>(c)]));
          if (d > best) best = d, pick = c;
        }
      if (pick < 0) break;
      stop[count] = pick;
    }
    if (count < 2) return 0;
    int perm[kStops];
    for (int j = 0; j < count; ++j) perm[j] = j;
    int best = kInf;
    do {
      int len = far_[Offset(stop[perm[0]], node)];
      for (int j = 1; j < count && len < best; ++j)
        len += cellDist_[static_cast<size_t>(stop[perm[j - 1]]) * fc + static_cast<size_t>(stop[perm[j]])];
      best = std::min(best, len);
    } while (std::next_permutation(perm, perm + count));
    return best;
  }

  // Landings that paint one cell or none (B1 and Z below) are what makes a board
  // cost more than half its open cells; three things force them:
  //  - a landing's two new cells touch (a lying block covers both), so each odd group
  //    of touching open cells takes a landing that paints one of its cells;
  //  - an open cell is starved when every lying pose over it and another open cell
  //    can only be rolled onto from poses with at most one open cell, and isolated
  //    when there is no such pose: landings of two new cells on starved cells follow
  //    landings of one or none (or come first), and isolated cells take one each;
  //  - between painting landings in two groups the block rolls over painted cells:
  //    at least a spanning tree of the groups and the block, each edge the fewest
  //    rolls between them less the landing that paints.
  // Rolls = Z + B1 + A with 2A + B1 >= u; the three rules bound Z and B1 from below.
  int Shape(int node, const M& open, int u, int travel, int limit) {
    ++nodes_;
    M rest = open;
    groupOf_.assign(static_cast<size_t>(g_.floorCount), -1);
    byGroup_.clear();
    groupStart_.clear();
    groupMask_.clear();
    int groups = 0, odd = 0;
    for (int k = 0; k < W; ++k) {
      while (rest.w[k]) {
        const int first = k * 64 + std::countr_zero(rest.w[k]);
        M grow;
        grow.Set(first);
        int size = 0;
        groupStart_.push_back(static_cast<int>(byGroup_.size()));
        groupMask_.emplace_back();
        while (true) {
          groupMask_.back() = Or(groupMask_.back(), grow);
          M next;
          for (int q = 0; q < W; ++q) {
            uint64_t bits = grow.w[q];
            rest.w[q] &= ~bits;
            size += M::Bits(bits);
            while (bits) {
              const int x = q * 64 + std::countr_zero(bits);
              bits &= bits - 1;
              groupOf_[static_cast<size_t>(x)] = groups;
              byGroup_.push_back(x);
              const M& p = partners_[static_cast<size_t>(x)];
              for (int r = 0; r < W; ++r) next.w[r] |= p.w[r];
            }
          }
          bool any = false;
          for (int r = 0; r < W; ++r) {
            grow.w[r] = next.w[r] & rest.w[r];
            any = any || grow.w[r];
          }
          if (!any) break;
        }
        odd += size & 1;
        ++groups;
      }
    }

    // Counting starved cells costs the most here, and on some big boards they never
    // decide the bound: a big search past one word stops counting them while they
    // decide less than one time in a hundred, and looks again one time in 64.
#ifdef TESSARY_SOLVER_HINTS_ONLY  // small questions only: always counted
    constexpr bool starve = true;
#else
    const bool starve = !big_ || W == 1 || starveOn_ || (++starveTick_ & 63) == 0;
#endif
    int starved = 0, isolated = 0;
    for (int k = 0; k < (starve ? W : 0); ++k) {
      uint64_t bits = open.w[k];
      while (bits) {
        const int c = k * 64 + std::countr_zero(bits);
        bits &= bits - 1;
        bool anyOpen = false, fed = false;
        for (const auto& [partner, lying] : dominoes_[static_cast<size_t>(c)]) {
          if (!open.Has(partner)) continue;
          anyOpen = true;
          for (const auto& [a, b] : feeders_[static_cast<size_t>(lying)])
            if (open.Has(a) && open.Has(b)) {
              fed = true;
              break;
            }
          if (fed) break;
        }
        if (!anyOpen) ++isolated;
        else if (!fed) ++starved;
      }
    }

    const int stands = Stands(open, u);
    auto landings = [&](int between, int starvedCells) {
      // Standing landings may paint nothing, as rolls between groups do: those count once.
      const int weak = std::max({odd, stands - between, (starvedCells - 2 - 2 * between + 2) / 3});
      return between + (u + weak + 1) / 2;
    };
    // The tree costs a pass over pairs of open cells: only when it may cut.
    const int near = landings(travel, starved + isolated);
    const int between = groups < 2 || near > limit ? travel : std::max(travel, Spanning(node, open, groups));
    const int shape = std::max(near, landings(between, starved + isolated));
#ifndef TESSARY_SOLVER_HINTS_ONLY
    if (starve && big_ && W > 1) {
      starveDecides_ += shape > limit && landings(between, 0) <= limit;
      if (++starveSeen_ == 4096) {
        starveOn_ = starveDecides_ * 100 >= starveSeen_;
        starveSeen_ = starveDecides_ = 0;
      }
    }
#endif
    return shape;
  }

  // Standing landings the open cells need at least: a run of lying landings rolls
  // sideways along one line of lying poses (a lane), so paints only open cells of that
  // lane, and runs are parted by standing landings. With S of them, S + 1 runs paint
  // at most the open cells of the S + 1 fullest lanes, the standing ones S more.
  int Stands(const M& open, int u) {
    laneOpen_.clear();
    for (const M& lane : lanes_) {
      const int n = And(lane, open).Count();
      if (n > 0) laneOpen_.push_back(n);
    }
    // The answer is small, so the fullest lanes are picked one at a time.
    int painted = 0;
    for (size_t s = 0; s < laneOpen_.size(); ++s) {
      std::swap(laneOpen_[s], *std::max_element(laneOpen_.begin() + static_cast<std::ptrdiff_t>(s), laneOpen_.end()));
      painted += laneOpen_[s];
      if (painted + static_cast<int>(s) >= u) return static_cast<int>(s);
    }
    // Lanes alone cannot paint it all: the rest takes a standing landing a cell.
    const int runs = static_cast<int>(laneOpen_.size());
    return std::max(runs - 1, 0) + std::max(0, u - painted - std::max(runs - 1, 0));
  }

  // Prim's tree over the block (vertex `groups`) and the groups of open cells, edges
  // the fewest rolls between them less one, at least zero.
  int Spanning(int node, const M& open, int groups) {
    const int v = groups + 1;
    nodes_ += 1 + static_cast<uint64_t>(open.Count() * open.Count() + v * v) / 1024;
    edge_.assign(static_cast<size_t>(v * v), kInf);
    auto at = [&](int a, int b) -> int& { return edge_[static_cast<size_t>(a * v + b)]; };
    // Cells come group by group (Shape), so each pair of groups is met once, with
    // the lower group first, and no pair inside a group is looked at. Only cells near
    // another group's or a painted cell count: a way out of a group leaves it from a
    // pose over such a cell (a roll moves the block two cells at most) and enters the
    // other over one, so the nearest pair is always among them.
    const std::vector<int>& all = byGroup_;
    std::vector<int>& cells = edgeCells_;
    std::vector<int>& start = edgeStart_;
    cells.clear();
    start.clear();
    for (int ga = 0; ga < groups; ++ga) {
      start.push_back(static_cast<int>(cells.size()));
      const int end = ga + 1 < groups ? groupStart_[static_cast<size_t>(ga) + 1] : static_cast<int>(all.size());
      for (int i = groupStart_[static_cast<size_t>(ga)]; i < end; ++i) {
        const int x = all[static_cast<size_t>(i)];
        const M out = AndNot(near2_[static_cast<size_t>(x)], groupMask_[static_cast<size_t>(ga)]);
        bool any = false;
        for (int r = 0; r < W; ++r) any = any || out.w[r];
        if (any) cells.push_back(x);
      }
    }
    start.push_back(static_cast<int>(cells.size()));
    const size_t fc = static_cast<size_t>(g_.floorCount);
    for (int ga = 0; ga < groups; ++ga) {
      int toBlock = kInf;
      for (int i = start[static_cast<size_t>(ga)]; i < start[static_cast<size_t>(ga) + 1]; ++i) {
        const int a = cells[static_cast<size_t>(i)];
        toBlock = std::min(toBlock, static_cast<int>(far_[Offset(a, node)]));
        const uint8_t* row = &cellDist_[static_cast<size_t>(a) * fc];
        for (int gb = ga + 1; gb < groups; ++gb) {
          int e = at(ga, gb);
          for (int j = start[static_cast<size_t>(gb)]; j < start[static_cast<size_t>(gb) + 1]; ++j)
            e = std::min(e, static_cast<int>(row[cells[static_cast<size_t>(j)]]));
          at(ga, gb) = e;
        }
      }
      at(ga, groups) = at(groups, ga) = toBlock;
      for (int gb = ga + 1; gb < groups; ++gb) at(gb, ga) = at(ga, gb);
    }
    // Prim's, each step adding the nearest vertex left (the first of equals).
    std::vector<int>& key = keyScratch_;
    key.assign(static_cast<size_t>(v), kInf);
    inTree_.assign(static_cast<size_t>(v), 0);
    int pick = groups, total = 0;
    key[static_cast<size_t>(pick)] = 0;
    for (int step = 0; step < v; ++step) {
      inTree_[static_cast<size_t>(pick)] = 1;
      total += std::max(0, key[static_cast<size_t>(pick)] - (pick == groups ? 0 : 1));
      const int* row = &edge_[static_cast<size_t>(pick * v)];
      int next = -1;
      for (int x = 0; x < v; ++x) {
        if (inTree_[static_cast<size_t>(x)]) continue;
        int& k = key[static_cast<size_t>(x)];
        k = std::min(k, row[x]);
        if (next < 0 || k < key[static_cast<size_t>(next)]) next = x;
      }
      if (next < 0) break;
      pick = next;
    }
    return total;
  }

  // Fewest landings that can paint u cells, of which `narrow` lie where a lying block
  // is only ever entered from standing and `single` only a standing block covers.
  // s standing landings paint one cell each; lying landings two; a lying landing that
  // paints a narrow cell follows a standing block (at most s of them, plus one when
  // the block stands now); every standing landing follows a lying block.
  int CountBound(int u, int narrow, int single, bool standingNow) {
    const uint32_t key = (static_cast<uint32_t>(u) << 21 | static_cast<uint32_t>(narrow) << 11 |
                          static_cast<uint32_t>(single) << 1 | (standingNow ? 1u : 0u)) + 1;
    auto& slot = countMemo_[(key * 0x9E3779B1u) >> (32 - kMemoBits)];
    if (slot.first != key) slot = {key, CountBoundOf(u, narrow, single, standingNow)};
    return slot.second;
  }
  static int CountBoundOf(int u, int narrow, int single, bool standingNow) {
    const int e = standingNow ? 1 : 0;
    int best = kInf;
    for (int s = single; s <= u && s < best; ++s) {
      const int fromStanding = std::max(0, (narrow - s + 1) / 2);
      if (fromStanding > s + e) continue;
      int sideways = std::max(0, (u - s - 2 * fromStanding + 1) / 2);
      sideways = std::max(sideways, s - fromStanding - (1 - e));
      best = std::min(best, s + fromStanding + sideways);
    }
    return best;
  }

  // Every landing that paints something, each by its fewest rolls over painted cells
  // (rolls in between paint nothing, so the shortest way there is the only one worth
  // taking), nearest first.
  void Expand(int node, const M& painted, const Counts& counts, std::vector<Child>& out) {
    out.clear();
    if (++stampNow_ == 0) {
      std::fill(stamp_.begin(), stamp_.end(), 0);
      stampNow_ = 1;
    }
    size_t head = 0, tail = 0;
    queue_[tail++] = node;
    stamp_[static_cast<size_t>(node)] = stampNow_;
    dist_[static_cast<size_t>(node)] = 0;
    while (head < tail) {
      const int s = queue_[head++];
      for (int t : g_.nodes[static_cast<size_t>(s)].next) {
        if (t == PoseGraph::kNone || stamp_[static_cast<size_t>(t)] == stampNow_) continue;
        stamp_[static_cast<size_t>(t)] = stampNow_;
        dist_[static_cast<size_t>(t)] = dist_[static_cast<size_t>(s)] + 1;
        if (Covered(painted, t)) {
          queue_[tail++] = t;
        } else {
          Counts k = counts;
          int gain = 0;
          for (int c : g_.nodes[static_cast<size_t>(t)].cover)
            if (c != PoseGraph::kNone && !painted.Has(c)) {
              ++gain;
              --k.open;
              k.narrow -= corridor_.Has(c);
              k.single -= standingOnly_.Has(c);
            }
          out.push_back({Paint(painted, t), k, t, dist_[static_cast<size_t>(t)], 0, gain});
        }
      }
    }
  }

  size_t Slot(const M& m, int node) const {
    uint64_t h = m.Hash() ^ static_cast<uint64_t>(node) * 0x165667B19E3779F9ull;
    h ^= h >> 29;
    return static_cast<size_t>(h) & (table_.size() - 1);
  }

  // The bound for (node, painted), raised by what the table remembers.
  // The table is read last: a miss in memory costs more than the bound.
  int Estimate(int node, const M& painted, const Counts& k, int limit) {
    int h = Bound(node, painted, k, limit);
    if (target_ >= 0) h = std::max(h, Hop(node, target_));
    if (h > limit) return h;
    const Entry& e = table_[Slot(painted, node)];
    const int known = e.used && e.node == static_cast<uint16_t>(node) && e.painted == painted ? e.lb : 0;
    return std::max(h, known);
  }

  // Nodes follow the work done, so that a budget buys about the same time on any
  // board: an expanded state, a share of its children's quick bounds, and each
  // costlier bound by its size.
  bool OutOfBudget() {
    if (nodes_ > nodeLimit_) return true;
    // Reading the clock costs about 0.1 us in the page, an expansion on the largest
    // shipped boards up to 75 us: every eighth holds a slice to within 0.6 ms or so.
    if (msLimit_ > 0 && (++expansions_ & 7) == 0 &&
        std::chrono::duration<double, std::milli>(Clock::now() - began_).count() > msLimit_)
      timeUp_ = true;
    return timeUp_;
  }

  // Budgets worth a wider look than the proof's own: the level tools' and a hint
  // worker's, not a hint's within a frame.
  static bool Big(const SolveOptions& o) {
    return o.nodeBudget >= 5'000'000 && (o.timeBudgetMs == 0 || o.timeBudgetMs >= 1000);
  }
  // Limits the search to `share` of what is left of the budget; Unshare lifts it.
  void Share(double share) {
    if (opt_.nodeBudget != ~uint64_t{0}) {
      nodeLimit_ = nodes_ + static_cast<uint64_t>(static_cast<double>(opt_.nodeBudget - std::min(nodes_, opt_.nodeBudget)) * share);
    } else if (opt_.timeBudgetMs <= 0) {
      nodeLimit_ = nodes_ + kUnlimitedShare;
    }
    if (opt_.timeBudgetMs > 0) {
      const double now = std::chrono::duration<double, std::milli>(Clock::now() - began_).count();
      msLimit_ = now + std::max(0.0, opt_.timeBudgetMs - now) * share;
    }
  }
  bool ClockUp() {
    if (msLimit_ > 0 && std::chrono::duration<double, std::milli>(Clock::now() - began_).count() > msLimit_) timeUp_ = true;
    return timeUp_;
  }
  bool Spent() {
    if (nodes_ > nodeLimit_) return true;
    if (msLimit_ > 0 && std::chrono::duration<double, std::milli>(Clock::now() - began_).count() > msLimit_) timeUp_ = true;
    return timeUp_;
  }
  void Unshare() {
    nodeLimit_ = opt_.nodeBudget;
    msLimit_ = opt_.timeBudgetMs;
    timeUp_ = false;
  }

  void Widen(int startNode, const M& start, const Counts& counts, Solution& sol, int bound) {
    // Beams that weigh the front differently find different sweeps, and reworked they
    // end in different places: the shortest few are each polished, the best kept.
    Share(kBeamShare);
    std::vector<std::string> found{sol.moves};
    for (bool regions : {false, true}) {
      if (regions && regions_.empty()) break;
      regionsOff_ = !regions;
      for (int edgeWeight : {8, 0, 4, 16}) {
        std::string wide = Beam(startNode, start, counts, opt_.beamWidth, true, true, edgeWeight);
        if (!wide.empty()) found.push_back(std::move(wide));
      }
    }
    regionsOff_ = false;
    Unshare();
    std::stable_sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    found.resize(std::min<size_t>(found.size(), kPolished));
    for (size_t k = 0; k < found.size(); ++k) {
      Solution s = sol;
      s.moves = std::move(found[k]);
      s.rolls = static_cast<int>(s.moves.size());
      // Each gets an even part of the polish's share.
      Polish(startNode, start, s, bound, 1.0 / static_cast<double>(found.size() - k));
      if (k == 0 || s.rolls < sol.rolls) sol = std::move(s);
    }
  }


  // Fewest rolls from node a to node b over any cells.
  int Hop(int a, int b) {
    if (hop_.empty()) {
      hop_.assign(static_cast<size_t>(n_) * static_cast<size_t>(n_), kUnreachable);
      std::vector<int> q;
      for (int s = 0; s < n_; ++s) {
        uint8_t* row = &hop_[static_cast<size_t>(s) * static_cast<size_t>(n_)];
        q.assign(1, s);
        row[s] = 0;
        for (size_t h = 0; h < q.size(); ++h)
          for (int t : g_.nodes[static_cast<size_t>(q[h])].next)
            if (t != PoseGraph::kNone && row[t] == kUnreachable) {
              row[t] = static_cast<uint8_t>(std::min(254, row[q[h]] + 1));
              q.push_back(t);
            }
      }
    }
    return hop_[static_cast<size_t>(a) * static_cast<size_t>(n_) + static_cast<size_t>(b)];
  }

  // Shortens a sequence a window at a time: the rolls from i to j are searched again
  // for a shorter way from the state at i to the pose at j that paints at least what
  // they painted (cells painted later count as painted), the rest staying as it was.
  // Windows grow while its share of the budget (`part` of the polish's) lasts.
  void Polish(int startNode, const M& start, Solution& sol, int bound, double part = 1) {
    Share(kPolishShare * part);
    const uint64_t stop = nodeLimit_;
    auto spent = [&] { return timeUp_ || nodes_ >= stop; };
    std::vector<int> at;
    std::vector<M> paintedAt;
    auto replay = [&] {
      at.assign(1, startNode);
      paintedAt.assign(1, start);
      for (char m : sol.moves) {
        const int t = g_.nodes[static_cast<size_t>(at.back())].next[static_cast<size_t>(Directions::FromLetter(m).value())];
        at.push_back(t);
        paintedAt.push_back(Paint(paintedAt.back(), t));
      }
    };
    replay();
    for (int w = 8; w <= kLongestWindow && !spent(); w += 4) {
      bool better = true;
      while (better && sol.rolls > bound && !spent()) {
        better = false;
        for (int i = 0; i + 2 < sol.rolls && sol.rolls > bound && !spent(); i += w / 4) {
          const int j = std::min(sol.rolls, i + w);
          const int node = at[static_cast<size_t>(i)];
          const M sub = Or(paintedAt[static_cast<size_t>(i)], AndNot(full_, paintedAt[static_cast<size_t>(j)]));
          target_ = j == sol.rolls ? -1 : at[static_cast<size_t>(j)];
          nodeLimit_ = std::min(stop, nodes_ + kWindowNodes);
          const std::optional<std::string> seg = Window(node, sub, j - i);
          target_ = -1;
          if (!seg) continue;
          sol.moves = sol.moves.substr(0, static_cast<size_t>(i)) + *seg + sol.moves.substr(static_cast<size_t>(j));
          sol.rolls = static_cast<int>(sol.moves.size());
          replay();
          better = true;
        }
      }
    }
    Unshare();
  }

  // The fewest rolls under `rolls` from (node, painted) to all painted at target_ (or
  // anywhere when it is none), if the node limit finds one.
  std::optional<std::string> Window(int node, const M& painted, int rolls) {
    const Counts k = CountsOf(painted);
    int threshold = k.open == 0 ? (target_ < 0 ? 0 : Hop(node, target_)) : Estimate(node, painted, k, kInf);
    while (threshold < rolls) {
      path_.clear();
      const int r = Dfs(node, painted, k, 0, threshold);
      if (r == kFound) return Spell(node, painted);
      if (r < 0 || r >= kInf) break;
      threshold = r;
    }
    return std::nullopt;
  }

  Counts CountsOf(const M& painted) const {
    Counts c;
    const M open = AndNot(full_, painted);
    c.open = open.Count();
    c.narrow = And(open, corridor_).Count();
    c.single = And(open, standingOnly_).Count();
    return c;
  }

  int target_ = -1;
  std::vector<uint8_t> hop_;
  uint64_t nodeLimit_ = 0;
  double msLimit_ = 0;

  // Searches below a state whose estimate g + h is within the threshold. Returns the
  // smallest f beyond the threshold met (or kFound / kOutOfBudget). Every step paints
  // something, so no path comes back to a state and every bound found holds for good.
  int Dfs(int node, const M& painted, const Counts& counts, int g, int threshold) {
    if (painted == full_) {
      if (target_ < 0 || node == target_) return kFound;
      const int d = Hop(node, target_);
      if (g + d > threshold) return g + d;
      path_.push_back({target_, full_});
      return kFound;
    }
    const size_t depth = path_.size();
    size_t first = 0;
    int best = kInf;
    if (depth < resumeDepth_) {
      // The last run was cut short below here: its children are as it left them.
      first = frames_[depth].next;
      best = frames_[depth].best;
      if (depth + 1 == resumeDepth_) resumeDepth_ = 0;  // below the cut all is new
    } else {
      if (OutOfBudget()) {
        cutDepth_ = depth;
        frames_.resize(depth);
        return kOutOfBudget;
      }
      if (nodes_ > table_.size() * 2 && table_.size() < maxTable_) Grow();

      if (children_.size() <= depth) children_.resize(depth + 1);
      std::vector<Child>& kids = children_[depth];
      Expand(node, painted, counts, kids);
      nodes_ += 1 + kids.size() / 4;
      size_t keep = 0;
      for (size_t i = 0; i < kids.size(); ++i) {
        Child& c = kids[i];
        c.h = c.counts.open == 0 ? (target_ < 0 ? 0 : Hop(c.node, target_))
                                 : Estimate(c.node, c.painted, c.counts, threshold - g - c.cost);
        const int f = g + c.cost + c.h;
        if (f > threshold) {
          best = std::min(best, f);
          continue;
        }
        kids[keep++] = c;
      }
      kids.resize(keep);
      StableOrder(kids.begin(), kids.end(), [](const Child& c) { return std::array<int, 3>{c.cost + c.h, -c.gain, 0}; });
    }

    for (size_t i = first; i < children_[depth].size(); ++i) {
      const Child c = children_[depth][i];
      path_.push_back({c.node, c.painted});
      const int r = Dfs(c.node, c.painted, c.counts, g + c.cost, threshold);
      if (r == kFound) return r;
      path_.pop_back();
      if (r == kOutOfBudget) {
        frames_[depth] = {i, best};
        return r;
      }
      best = std::min(best, r);
    }
    // A window's bounds hold for its own goal (end at the target) only.
    if (target_ >= 0) return best;
    Entry& e = table_[Slot(painted, node)];
    const int lb = best >= kInf ? 255 : std::min(255, best - g);
    if (!(e.used && e.node == static_cast<uint16_t>(node) && e.painted == painted && static_cast<int>(e.lb) >= lb))
      e = {painted, static_cast<uint16_t>(node), static_cast<uint8_t>(lb), true};
    return best;
  }

  // Small searches stay cheap; big ones get a bigger table, keeping what it knew.
  void Grow() {
    std::vector<Entry> old(std::min(table_.size() * 4, maxTable_));
    old.swap(table_);
    for (const Entry& e : old)
      if (e.used) table_[Slot(e.painted, static_cast<int>(e.node))] = e;
  }

  // The rolls of a path of painting landings (path_), each leg the shortest way over
  // the cells painted before it, the way Expand found it.
  std::string Spell(int node, M painted) {
    std::string moves;
    std::vector<int> from(static_cast<size_t>(n_)), how(static_cast<size_t>(n_));
    for (const auto& [goal, after] : path_) {
      std::fill(from.begin(), from.end(), -2);
      std::vector<int> queue{node};
      from[static_cast<size_t>(node)] = -1;
      for (size_t q = 0; q < queue.size() && from[static_cast<size_t>(goal)] == -2; ++q) {
        const int s = queue[q];
        for (int d = 0; d < 4; ++d) {
          const int t = g_.nodes[static_cast<size_t>(s)].next[static_cast<size_t>(d)];
          if (t == PoseGraph::kNone || from[static_cast<size_t>(t)] != -2) continue;
          from[static_cast<size_t>(t)] = s;
          how[static_cast<size_t>(t)] = d;
          if (Covered(painted, t)) queue.push_back(t);
        }
      }
      std::string leg;
      for (int s = goal; s != node; s = from[static_cast<size_t>(s)]) leg += Letter(how[static_cast<size_t>(s)]);
      moves.append(leg.rbegin(), leg.rend());
      node = goal;
      painted = after;
    }
    return moves;
  }

  // A quick upper bound that also stands in when the proof runs out of budget: a beam
  // of the most promising states (fewest rolls plus bound), one painting landing at
  // a time.
  // `full`: rank by the whole bound rather than its quick part.
  // Pairs of touching cells, one painted and one open.
  int Edge(const M& painted) {
    if (nbr_.empty()) {
      nbr_.assign(static_cast<size_t>(g_.floorCount), M{});
      for (int c = 0; c < g_.floorCount; ++c) {
        const Cell a = g_.floorCells[static_cast<size_t>(c)];
        for (Cell b : {Cell{a.x + 1, a.z}, Cell{a.x - 1, a.z}, Cell{a.x, a.z + 1}, Cell{a.x, a.z - 1}}) {
          const int i = g_.FloorIndexOf(b);
          if (i != PoseGraph::kNone) nbr_[static_cast<size_t>(c)].Set(i);
        }
      }
    }
    const M open = AndNot(full_, painted);
    int e = 0;
    for (int k = 0; k < W; ++k)
      for (uint64_t bits = open.w[k]; bits; bits &= bits - 1) e += And(nbr_[static_cast<size_t>(k * 64 + std::countr_zero(bits))], painted).Count();
    return e;
  }
  std::vector<M> nbr_;

  struct BeamItem {
    M painted;
    Counts counts;
    int node;
    int g;
    int f;
    int parent;
    int edge;
  };
  // A beam's states so far, layer by layer, so that one held to a clock can go on later.
  struct BeamState {
    std::vector<BeamItem> all;
    std::vector<int> layer;
    int done = -1;  // the best complete state, once one is in
    bool begun = false;
  };
  enum Hold { kUnheld, kBudget, kClockOnly };

  // `limited`: give up (and answer "") once the search's limits are spent.
  // `edgeWeight`: when not 0, states are ranked by that many times their estimate
  // plus the length of the edge between painted and open cells, so a short, straight
  // front (the sweeps a lying block makes) can win over a slightly better estimate.
  std::string Beam(int startNode, const M& start, const Counts& counts, size_t width, bool full, bool limited = false,
                   int edgeWeight = 0) {
    BeamState beam;
    if (!Layers(beam, startNode, start, counts, width, full, limited ? kBudget : kUnheld, edgeWeight)) return {};
    return WayOf(beam, startNode, start);
  }

  // Runs the beam's layers until it has a complete state (true) or `hold` says its
  // limits are spent (false: the state stays for a later call). Held to the clock, a
  // call runs one layer at least, so calls of any length get on.
  bool Layers(BeamState& beam, int startNode, const M& start, const Counts& counts, size_t width, bool full, Hold hold,
              int edgeWeight = 0) {
    if (!beam.begun) {
      beam.all.assign(1, BeamItem{start, counts, startNode, 0, 0, -1, 0});
      beam.layer.assign(1, 0);
      beam.done = start == full_ ? 0 : -1;
      beam.begun = true;
    }
    std::vector<BeamItem>& all = beam.all;
    std::vector<int>& layer = beam.layer;
    std::vector<Child> kids;
    std::vector<BeamItem> next;
    bool first = true;
    while (beam.done < 0 && !layer.empty()) {
      if (hold == kBudget && Spent()) return false;
      if (hold == kClockOnly && !first && ClockUp()) return false;
      first = false;
      next.clear();
      for (int at : layer) {
        const BeamItem it = all[static_cast<size_t>(at)];
        Expand(it.node, it.painted, it.counts, kids);
        nodes_ += 1 + kids.size() / 4;
        for (const Child& c : kids) {
          const int g = it.g + c.cost;
          next.push_back({c.painted, c.counts, c.node, g, g + Bound(c.node, c.painted, c.counts, full ? kInf : -1), at,
                          edgeWeight > 0 ? Edge(c.painted) : 0});
        }
      }
      if (edgeWeight > 0) {
        StableOrder(next.begin(), next.end(),
                    [edgeWeight](const BeamItem& t) { return std::array<int, 3>{t.f * edgeWeight + t.edge, t.f, -t.g}; });
      } else {
        StableOrder(next.begin(), next.end(), [](const BeamItem& t) { return std::array<int, 3>{t.f, -t.g, 0}; });
      }
      layer.clear();
      std::unordered_set<uint64_t> seen;
      for (const BeamItem& it : next) {
        if (layer.size() >= width) break;
        if (!seen.insert(it.painted.Hash() ^ static_cast<uint64_t>(it.node) * 0x9E3779B97F4A7C15ull).second) continue;
        all.push_back(it);
        layer.push_back(static_cast<int>(all.size() - 1));
        if (it.painted == full_ && (beam.done < 0 || it.g < all[static_cast<size_t>(beam.done)].g))
          beam.done = static_cast<int>(all.size() - 1);
      }
    }
    return true;
  }

  // The rolls to the beam's complete state ("" when it found none).
  std::string WayOf(const BeamState& beam, int startNode, const M& start) {
    path_.clear();
    for (int at = beam.done; at > 0; at = beam.all[static_cast<size_t>(at)].parent)
      path_.push_back({beam.all[static_cast<size_t>(at)].node, beam.all[static_cast<size_t>(at)].painted});
    std::reverse(path_.begin(), path_.end());
    return Spell(startNode, start);
  }

  // Where the last run was cut short, for the next one from the same state.
  struct Frame {
    size_t next = 0;  // the child being searched
    int best = kInf;  // the smallest f beyond the threshold met so far
  };
  struct Paused {
    bool valid = false;
    int node = -1;
    M start;
    bool beamDone = false;
    BeamState beam;     // the narrow beam, while it has no way yet
    std::string moves;  // its way, once it has
    int threshold = -1;
    size_t depth = 0;   // frames_ holds depths 0 to depth - 1
  };
  Paused paused_;
  std::vector<Frame> frames_;
  size_t cutDepth_ = 0;
  size_t resumeDepth_ = 0;  // depths still to resume; 0 when all is new

  const PoseGraph& g_;
  SolveOptions opt_;
  int n_;
  Clock::time_point began_;
  bool timeUp_ = false;
  M full_;
  M standingOnly_;
  M corridor_;  // narrow cells, see CountBound
  std::vector<M> partners_;  // per cell, the cells a lying block covers with it
  std::vector<M> lanes_;     // see Stands
  std::vector<int> laneOpen_;
  std::vector<std::vector<std::pair<int, int>>> dominoes_;  // per cell: (other cell, lying node)
  std::vector<std::vector<std::pair<int, int>>> feeders_;   // per lying node: cells of lying nodes rolling onto it
  std::vector<uint16_t> farOrder_;
  std::vector<uint8_t> far_;
  std::vector<uint8_t> cellDist_;
  std::vector<int> groupOf_, byGroup_, groupStart_, edge_, keyScratch_, edgeCells_, edgeStart_;
  std::vector<M> groupMask_;  // per group of open cells (Shape), its cells
  std::vector<uint8_t> inTree_;
  std::vector<M> near2_;      // per cell, the floor cells two steps away or nearer
  std::vector<Entry> table_;
  size_t maxTable_ = 0;
  std::vector<std::pair<int, M>> path_;  // painting landings so far: node, painted after
  std::vector<std::vector<Child>> children_;  // per depth, so recursion keeps its list
  std::vector<uint32_t> stamp_;
  uint32_t stampNow_ = 0;
  std::vector<int> queue_;
  std::vector<int> dist_;
  uint64_t nodes_ = 0;
  uint64_t expansions_ = 0;
  uint64_t tourCuts_ = 0, shapeCuts_ = 0;
  bool big_ = false;
  bool starveOn_ = true;
  uint32_t starveTick_ = 0, starveSeen_ = 0, starveDecides_ = 0;
  static constexpr int kMemoBits = 12;
  std::vector<std::pair<uint32_t, int>> countMemo_ = std::vector<std::pair<uint32_t, int>>(size_t{1} << kMemoBits);
};

std::unique_ptr<Searcher> MakeSearcher(const PoseGraph& graph, const SolveOptions& options) {
  if (graph.floorCount > kMaxSolverCells) throw std::invalid_argument("board has more floor cells than the solver takes");
  const int words = (graph.floorCount + 63) / 64;
  if (words <= 1) return std::make_unique<Search<1>>(graph, options);
#ifndef TESSARY_SOLVER_HINTS_ONLY  // a download's build: bigger boards take the widest
  if (words <= 2) return std::make_unique<Search<2>>(graph, options);
  if (words <= 4) return std::make_unique<Search<4>>(graph, options);
#endif
  return std::make_unique<Search<kMaxSolverCells / 64>>(graph, options);
}

std::vector<bool> PaintedOf(const PoseGraph& graph, const std::function<bool(Cell)>& isPainted) {
  std::vector<bool> painted(static_cast<size_t>(graph.floorCount), false);
  for (int c = 0; c < graph.floorCount; ++c) painted[static_cast<size_t>(c)] = isPainted(graph.floorCells[static_cast<size_t>(c)]);
  return painted;
}

}  // namespace

SolveOptions HintOptions() {
  SolveOptions o;
  o.nodeBudget = 60'000;
  o.tableBytes = size_t{4} << 20;
  o.beamWidth = 8;
  return o;
}

Solution Solve(const PoseGraph& graph, const SolveOptions& options) {
  return MakeSearcher(graph, options)->Run(0, std::vector<bool>(static_cast<size_t>(graph.floorCount), false), options);
}

#ifndef TESSARY_SOLVER_HINTS_ONLY
Detail::Bounds Detail::BoundsAt(const PoseGraph& graph, const Pose& pose, const std::function<bool(Cell)>& isPainted) {
  SolveOptions o;
  o.tableBytes = 1 << 16;
  return MakeSearcher(graph, o)->BoundsAt(graph.NodeOf(pose), PaintedOf(graph, isPainted));
}
#endif

Solution SolveFrom(const PoseGraph& graph, const Pose& pose, const std::function<bool(Cell)>& isPainted,
                   const SolveOptions& options) {
  return MakeSearcher(graph, options)->Run(graph.NodeOf(pose), PaintedOf(graph, isPainted), options);
}

struct Session::Impl {
  PoseGraph graph;
  SolveOptions options;
  std::unique_ptr<Searcher> search;
};

Session::Session(PoseGraph graph, const SolveOptions& options) : impl_(std::make_unique<Impl>()) {
  impl_->graph = std::move(graph);
  impl_->options = options;
  impl_->search = MakeSearcher(impl_->graph, options);
}
Session::~Session() = default;
Session::Session(Session&&) noexcept = default;
Session& Session::operator=(Session&&) noexcept = default;

const PoseGraph& Session::Graph() const { return impl_->graph; }

Solution Session::From(const Pose& pose, const std::function<bool(Cell)>& isPainted) {
  return impl_->search->Run(impl_->graph.NodeOf(pose), PaintedOf(impl_->graph, isPainted), impl_->options);
}

Solution Session::From(const Pose& pose, const std::function<bool(Cell)>& isPainted, const SolveOptions& options) {
  return impl_->search->Run(impl_->graph.NodeOf(pose), PaintedOf(impl_->graph, isPainted), options);
}

}  // namespace Gameplay::Solver
