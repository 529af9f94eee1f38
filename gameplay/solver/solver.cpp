#include "gameplay/solver/solver.h"

#include <algorithm>
#include <bit>
#include <deque>
#include <limits>
#include <stdexcept>

#include "gameplay/directions.h"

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
    for (int k = 0; k < W; ++k) n += std::popcount(w[k]);
    return n;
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
Mask<W> And(const Mask<W>& a, const Mask<W>& b) {
  Mask<W> m;
  for (int k = 0; k < W; ++k) m.w[k] = a.w[k] & b.w[k];
  return m;
}

char Letter(int d) { return Directions::Of(static_cast<Direction>(d)).letter; }

constexpr int kInf = std::numeric_limits<int>::max() / 2;

template <int W>
class Search {
 public:
  using M = Mask<W>;

  Search(const PoseGraph& g, const SolveOptions& o) : g_(g), opt_(o), n_(static_cast<int>(g.nodes.size())) {
    for (int c = 0; c < g_.floorCount; ++c) full_.Set(c);
    BuildDistances();
    table_.resize(size_t{1} << 12);
  }

  // `painted` by floor index; the cells under `startNode` are added.
  Solution Run(int startNode, const std::vector<bool>& painted) {
    Solution sol;
    if (n_ == 0 || startNode < 0 || startNode >= n_) return sol;
    M start;
    for (int c = 0; c < g_.floorCount; ++c)
      if (painted[static_cast<size_t>(c)]) start.Set(c);
    start = Paint(start, startNode);
    for (int c = 0; c < g_.floorCount; ++c)
      if (!start.Has(c) && dist_[Offset(c, startNode)] == kUnreachable) return sol;

    std::string greedy = Greedy(startNode, start);
    sol.status = Solution::Status::Bounded;
    sol.rolls = static_cast<int>(greedy.size());
    sol.moves = greedy;

    int threshold = Bound(startNode, start);
    while (threshold < sol.rolls) {
      path_.clear();
      int ref = kInf;
      const int r = Dfs(startNode, start, 0, threshold, ref);
      if (r == kFound) {
        sol.rolls = threshold;
        sol.moves = moves_;
        break;
      }
      if (r == kOutOfBudget) {
        sol.lowerBound = threshold;
        sol.nodes = nodes_;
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
  static constexpr uint8_t kUnreachable = 255;
  static constexpr int kFound = -1;
  static constexpr int kOutOfBudget = -2;
  static constexpr size_t kMaxTable = size_t{1} << 22;

  struct Entry {
    M painted;
    uint32_t node = 0;
    uint32_t lb = 0;  // proven lower bound on rolls still needed
    bool used = false;
  };

  // Node-major, so a bound reads one contiguous row.
  size_t Offset(int cell, int node) const { return static_cast<size_t>(node) * g_.floorCount + cell; }

  M Paint(M m, int node) const {
    for (int c : g_.nodes[static_cast<size_t>(node)].cover)
      if (c != PoseGraph::kNone) m.Set(c);
    return m;
  }

  // dist_[cell][node]: fewest rolls from node to any node covering the cell.
  void BuildDistances() {
    std::vector<std::vector<int>> prev(static_cast<size_t>(n_));
    for (int s = 0; s < n_; ++s)
      for (int t : g_.nodes[static_cast<size_t>(s)].next)
        if (t != PoseGraph::kNone) prev[static_cast<size_t>(t)].push_back(s);
    dist_.assign(static_cast<size_t>(g_.floorCount) * n_, kUnreachable);
    std::vector<bool> standingCover(static_cast<size_t>(g_.floorCount), false);
    std::vector<bool> lyingCover(static_cast<size_t>(g_.floorCount), false);
    for (int s = 0; s < n_; ++s) {
      const auto& cover = g_.nodes[static_cast<size_t>(s)].cover;
      const bool lying = cover[1] != PoseGraph::kNone;
      for (int c : cover)
        if (c != PoseGraph::kNone) (lying ? lyingCover : standingCover)[static_cast<size_t>(c)] = true;
    }
    for (int c = 0; c < g_.floorCount; ++c)
      if (standingCover[static_cast<size_t>(c)] && !lyingCover[static_cast<size_t>(c)]) standingOnly_.Set(c);

    // Narrow cells: no lying pose covering them can be entered from another lying pose.
    std::vector<bool> sidewaysEntered(static_cast<size_t>(n_), false);
    for (int s = 0; s < n_; ++s)
      if (g_.nodes[static_cast<size_t>(s)].cover[1] != PoseGraph::kNone)
        for (int t : g_.nodes[static_cast<size_t>(s)].next)
          if (t != PoseGraph::kNone && g_.nodes[static_cast<size_t>(t)].cover[1] != PoseGraph::kNone)
            sidewaysEntered[static_cast<size_t>(t)] = true;
    std::vector<bool> wide(static_cast<size_t>(g_.floorCount), false);
    for (int s = 0; s < n_; ++s)
      if (sidewaysEntered[static_cast<size_t>(s)])
        for (int c : g_.nodes[static_cast<size_t>(s)].cover) wide[static_cast<size_t>(c)] = true;
    for (int c = 0; c < g_.floorCount; ++c)
      if (!wide[static_cast<size_t>(c)]) corridor_.Set(c);

    std::deque<int> queue;
    for (int c = 0; c < g_.floorCount; ++c) {
      queue.clear();
      for (int s = 0; s < n_; ++s) {
        const auto& cover = g_.nodes[static_cast<size_t>(s)].cover;
        if (cover[0] == c || cover[1] == c) {
          dist_[Offset(c, s)] = 0;
          queue.push_back(s);
        }
      }
      while (!queue.empty()) {
        const int t = queue.front();
        queue.pop_front();
        for (int s : prev[static_cast<size_t>(t)])
          if (dist_[Offset(c, s)] == kUnreachable) {
            dist_[Offset(c, s)] = static_cast<uint8_t>(std::min(254, dist_[Offset(c, t)] + 1));
            queue.push_back(s);
          }
      }
    }
    farOrder_.resize(static_cast<size_t>(n_) * g_.floorCount);
    for (int s = 0; s < n_; ++s) {
      uint16_t* order = &farOrder_[static_cast<size_t>(s) * g_.floorCount];
      for (int c = 0; c < g_.floorCount; ++c) order[c] = static_cast<uint16_t>(c);
      std::stable_sort(order, order + g_.floorCount,
                       [&](uint16_t a, uint16_t b) { return dist_[Offset(a, s)] > dist_[Offset(b, s)]; });
    }
  }

  // Admissible: the farthest unpainted cell must be reached, and the cells must be
  // painted by landings that each cover at most what CountBound allows.
  int Bound(int node, const M& painted) const {
    const M open = AndNot(full_, painted);
    const int u = open.Count();
    if (u == 0) return 0;
    int far = 0;
    // Cells by falling distance from this node: the first unpainted one is the farthest.
    const uint16_t* order = &farOrder_[static_cast<size_t>(node) * g_.floorCount];
    for (int i = 0; i < g_.floorCount; ++i)
      if (open.Has(order[i])) {
        far = dist_[Offset(order[i], node)];
        break;
      }
    const bool standing = g_.nodes[static_cast<size_t>(node)].cover[1] == PoseGraph::kNone;
    return std::max(far, CountBound(u, And(open, corridor_).Count(), And(open, standingOnly_).Count(), standing));
  }

  // Fewest landings that can paint u cells, of which `narrow` lie where a lying block
  // is only ever entered from standing and `single` only a standing block covers.
  // s standing landings paint one cell each; lying landings two; a lying landing that
  // paints a narrow cell follows a standing block (at most s of them, plus one when
  // the block stands now); every standing landing follows a lying block.
  static int CountBound(int u, int narrow, int single, bool standingNow) {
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

  size_t Slot(const M& m, int node) const {
    uint64_t h = m.Hash() ^ static_cast<uint64_t>(node) * 0x165667B19E3779F9ull;
    h ^= h >> 29;
    return static_cast<size_t>(h) & (table_.size() - 1);
  }

  // The bound for (node, painted), raised by what the table remembers.
  int Estimate(int node, const M& painted) const {
    int h = Bound(node, painted);
    const Entry& e = table_[Slot(painted, node)];
    if (e.used && e.node == static_cast<uint32_t>(node) && e.painted == painted) h = std::max(h, static_cast<int>(e.lb));
    return h;
  }

  // Searches below a node whose estimate g + h is within the threshold. Returns the
  // smallest f beyond the threshold met (or kFound / kOutOfBudget). `ref` gets the
  // shallowest path depth a loop cut below this node looked at: a bound that leaned
  // on the current path holds only for it and must not enter the table.
  int Dfs(int node, const M& painted, int g, int threshold, int& ref) {
    ref = kInf;
    if (painted == full_) {
      moves_.clear();
      for (const Step& s : path_) moves_ += Letter(s.dir);
      return kFound;
    }
    if (++nodes_ > opt_.nodeBudget) return kOutOfBudget;
    if (nodes_ > table_.size() * 2 && table_.size() < kMaxTable) Grow();

    struct Child {
      int node;
      int dir;
      M painted;
      int gain;
      int h;
    };
    Child children[4];
    int count = 0;
    int best = kInf;
    const int before = painted.Count();
    for (int d = 0; d < 4; ++d) {
      const int t = g_.nodes[static_cast<size_t>(node)].next[static_cast<size_t>(d)];
      if (t == PoseGraph::kNone) continue;
      const M p = Paint(painted, t);
      const int gain = p.Count() - before;
      // A roll that paints nothing and lands where this path already stood with the
      // same paint is a loop; painted cells only grow, so look back while they match.
      if (gain == 0) {
        const int depth = PathDepth(t, p, node, g);
        if (depth >= 0) {
          ref = std::min(ref, depth);
          continue;
        }
      }
      const int h = p == full_ ? 0 : Estimate(t, p);
      if (g + 1 + h > threshold) {
        best = std::min(best, g + 1 + h);
        continue;
      }
      children[count++] = {t, d, p, gain, h};
    }
    std::stable_sort(children, children + count, [](const Child& a, const Child& b) {
      return a.h != b.h ? a.h < b.h : a.gain > b.gain;
    });

    for (int i = 0; i < count; ++i) {
      const Child& c = children[i];
      path_.push_back({node, c.dir, painted});
      int childRef = kInf;
      const int r = Dfs(c.node, c.painted, g + 1, threshold, childRef);
      path_.pop_back();
      if (r == kFound || r == kOutOfBudget) return r;
      best = std::min(best, r);
      ref = std::min(ref, childRef);
    }
    // Loops back to this very node never help it, so only deeper references count.
    if (ref >= g) {
      ref = kInf;
      Entry& e = table_[Slot(painted, node)];
      const int lb = best >= kInf ? 255 : std::min(255, best - g);
      if (!(e.used && e.node == static_cast<uint32_t>(node) && e.painted == painted && static_cast<int>(e.lb) >= lb))
        e = {painted, static_cast<uint32_t>(node), static_cast<uint32_t>(lb), true};
    }
    return best;
  }

  // Small searches stay cheap; big ones get a bigger table, keeping what it knew.
  void Grow() {
    std::vector<Entry> old(table_.size() * 4);
    old.swap(table_);
    for (const Entry& e : old)
      if (e.used) table_[Slot(e.painted, static_cast<int>(e.node))] = e;
  }

  // Depth on the current path where (target, p) already stood, or -1.
  int PathDepth(int target, const M& p, int current, int g) const {
    if (target == current) return g;
    int depth = g - 1;
    for (auto it = path_.rbegin(); it != path_.rend() && it->painted == p; ++it, --depth)
      if (it->node == target) return depth;
    return -1;
  }

  // Walks to the nearest pose covering an unpainted cell, again and again: a quick
  // upper bound that also stands in when the proof runs out of budget.
  std::string Greedy(int node, M painted) const {
    std::string moves;
    std::vector<int> from(static_cast<size_t>(n_)), how(static_cast<size_t>(n_));
    while (!(painted == full_)) {
      std::fill(from.begin(), from.end(), -2);
      std::deque<int> queue{node};
      from[static_cast<size_t>(node)] = -1;
      int goal = -1;
      while (!queue.empty() && goal < 0) {
        const int s = queue.front();
        queue.pop_front();
        for (int d = 0; d < 4 && goal < 0; ++d) {
          const int t = g_.nodes[static_cast<size_t>(s)].next[static_cast<size_t>(d)];
          if (t == PoseGraph::kNone || from[static_cast<size_t>(t)] != -2) continue;
          from[static_cast<size_t>(t)] = s;
          how[static_cast<size_t>(t)] = d;
          if (!(Paint(painted, t) == painted)) goal = t;
          queue.push_back(t);
        }
      }
      std::vector<int> leg;
      for (int s = goal; s != node; s = from[static_cast<size_t>(s)]) leg.push_back(how[static_cast<size_t>(s)]);
      std::reverse(leg.begin(), leg.end());
      for (int d : leg) {
        node = g_.nodes[static_cast<size_t>(node)].next[static_cast<size_t>(d)];
        painted = Paint(painted, node);
        moves += Letter(d);
      }
    }
    return moves;
  }

  struct Step {
    int node;
    int dir;
    M painted;
  };

  const PoseGraph& g_;
  SolveOptions opt_;
  int n_;
  M full_;
  M standingOnly_;
  M corridor_;  // narrow cells, see CountBound
  std::vector<uint16_t> farOrder_;
  std::vector<uint8_t> dist_;
  std::vector<Entry> table_;
  std::vector<Step> path_;
  std::string moves_;
  uint64_t nodes_ = 0;
};

Solution Run(const PoseGraph& graph, int startNode, const std::vector<bool>& painted, const SolveOptions& options) {
  if (graph.floorCount > kMaxSolverCells) throw std::invalid_argument("board has more floor cells than the solver takes");
  const int words = (graph.floorCount + 63) / 64;
  if (words <= 1) return Search<1>(graph, options).Run(startNode, painted);
  if (words <= 2) return Search<2>(graph, options).Run(startNode, painted);
  if (words <= 4) return Search<4>(graph, options).Run(startNode, painted);
  return Search<kMaxSolverCells / 64>(graph, options).Run(startNode, painted);
}

}  // namespace

Solution Solve(const PoseGraph& graph, const SolveOptions& options) {
  return Run(graph, 0, std::vector<bool>(static_cast<size_t>(graph.floorCount), false), options);
}

Solution SolveFrom(const PoseGraph& graph, const Pose& pose, const std::function<bool(Cell)>& isPainted,
                   const SolveOptions& options) {
  std::vector<bool> painted(static_cast<size_t>(graph.floorCount), false);
  for (int c = 0; c < graph.floorCount; ++c) painted[static_cast<size_t>(c)] = isPainted(graph.floorCells[static_cast<size_t>(c)]);
  return Run(graph, graph.NodeOf(pose), painted, options);
}

}  // namespace Gameplay::Solver
