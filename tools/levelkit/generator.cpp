#include "tools/levelkit/generator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

#include "tools/levelkit/families.h"
#include "tools/levelkit/grade.h"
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

Level WithStart(const Level& floor, Cell start) {
  Level l = floor;
  l.markers.clear();
  l.markers.push_back({Data::ObjectType::Box, start, std::nullopt});
  return l;
}

// What a level of one tier must measure, and the rolls it aims at.
struct Targets {
  int minRolls, maxRolls;
  int minCells, maxCells;
  double aimRolls;
  bool large;
  bool hard;  // second pool: naive finish <= 0.4 and two moves against greed
};

bool Meets(const Targets& t, const LevelGrade& g) {
  if (g.solution.status != Solution::Status::Optimal || !g.Known()) return false;
  if (g.solution.rolls < t.minRolls || g.solution.rolls > t.maxRolls) return false;
  if (t.hard) return g.naiveFinish <= 0.4 && g.againstGreed >= 2;
  return g.againstGreed >= 1 || g.naiveFinish <= 0.7;
}

// Lower is better: near the aimed rolls, and asking more of the player than the
// bare target.
double Score(const Targets& t, const LevelGrade& g) {
  double s = std::abs(g.solution.rolls - t.aimRolls) / 3.0;
  if (t.hard) return s + 2 * g.naiveFinish - 0.25 * std::min(g.againstGreed, 5);
  return s + (g.againstGreed >= 1 ? 0 : 1) + (g.naiveFinish <= 0.7 ? 0 : 1) - 0.2 * std::min(g.againstGreed, 3);
}

constexpr uint64_t kBudget = 400'000;  // nodes: every shipped level proves quickly

struct Candidate {
  Level level;
  LevelGrade grade;
  double score = 0;
};

std::optional<Candidate> Evaluate(const Level& board, Cell start, const Targets& t) {
  Level level = WithStart(board, start);
  if (level.width > kMaxWidth || level.height > kMaxHeight || !CheckLevel(level).ok) return std::nullopt;
  const StateGraph g = StateGraph::Build(level, start);
  const Solution s = Solve(g, {kBudget});
  if (s.status != Solution::Status::Optimal || s.rolls < t.minRolls || s.rolls > t.maxRolls) return std::nullopt;
  GradeOptions o;
  o.maxOptimalStates = 300'000;
  LevelGrade grade = GradeSolved(g, s, o);
  if (!Meets(t, grade)) return std::nullopt;
  const double score = Score(t, grade);
  return Candidate{std::move(level), std::move(grade), score};
}

// Runs job(i) for i in [0, n) on `threads` threads.
template <class Job>
void ParallelFor(int n, int threads, Job&& job) {
  std::atomic<int> next{0};
  auto work = [&] {
    for (int i; (i = next.fetch_add(1)) < n;) job(i);
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < std::min(threads, n); ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
}

// The best of the first three boards of `family` (with their starts, in the order
// drawn) that meet the targets. Candidates are drawn in batches and graded side by
// side; which one wins depends only on the draw order, never on the threads.
std::optional<Candidate> Pick(Family family, Prng& rng, const Targets& t, const std::set<std::string>& used,
                              int threads) {
  std::optional<Candidate> best;
  int found = 0;
  for (int boards = 0; boards < 600 && found < 3;) {
    std::vector<std::pair<Level, Cell>> batch;
    for (int b = 0; b < 12; ++b, ++boards) {
      const Level board = FamilyBoard(family, rng, t.large);
      const int cells = board.FloorCount();
      if (cells == 0 || board.width > kMaxWidth || board.height > kMaxHeight) continue;
      // Outside these sizes the rolls would miss the targets anyway.
      if (cells < t.minCells || cells > t.maxCells) continue;
      if (used.count(BoardKey(board))) continue;
      // The starts the shape suggests, then cells at random.
      for (Cell c : board.Starts()) batch.emplace_back(board, c);
      std::vector<Cell> starts = board.FloorCells();
      for (int tries = static_cast<int>(board.Starts().size()); tries < 4 && !starts.empty(); ++tries) {
        const int i = rng.Below(static_cast<int>(starts.size()));
        batch.emplace_back(board, starts[static_cast<size_t>(i)]);
        starts.erase(starts.begin() + i);
      }
    }
    std::vector<std::optional<Candidate>> graded(batch.size());
    ParallelFor(static_cast<int>(batch.size()), threads, [&](int i) {
      graded[static_cast<size_t>(i)] = Evaluate(batch[static_cast<size_t>(i)].first, batch[static_cast<size_t>(i)].second, t);
    });
    for (auto& c : graded) {
      if (!c || found >= 3) continue;
      ++found;
      if (!best || c->score < best->score) best = std::move(c);
    }
  }
  return best;
}

}  // namespace

std::vector<GeneratedLevel> GenerateLevelSet(const GenerateOptions& options) {
  std::vector<GeneratedLevel> out;
  std::set<std::string> used;
  auto settle = [&](const std::string& name, const std::string& family, Level level, Solution solution) {
    used.insert(BoardKey(level));
    out.push_back({name, family, std::move(level), std::move(solution)});
    if (options.onLevel) options.onLevel(out.back());
  };
  // Families take turns in the files' order, so no family runs long.
  // The aimed rolls climb over the tier's numbers of the full set (`span`), so a
  // smaller count gives the first levels of the full set unchanged.
  auto tier = [&](const std::string& prefix, int from, int to, int span, uint64_t salt, const Targets& base,
                  double aimFrom, double aimTo, size_t familyOffset) {
    for (int k = from; k <= to; ++k) {
      Prng rng(Prng::Mix(options.seed ^ salt, static_cast<uint64_t>(k)));
      Targets t = base;
      t.aimRolls = aimFrom + (aimTo - aimFrom) * (k - from) / std::max(1, span - from);
      // A family that has run out of fresh boards hands the turn to the next one.
      const std::vector<Family>& families = t.large ? kFamilies : kSmallFamilies;
      const size_t turn = static_cast<size_t>(k) + familyOffset;
      Family family = families[turn % families.size()];
      std::optional<Candidate> c;
      for (size_t f = 0; f < families.size() && !c; ++f) {
        family = families[(turn + f) % families.size()];
        c = Pick(family, rng, t, used, std::max(1, options.threads));
      }
      if (!c) throw std::logic_error("no " + FamilyName(family) + " board for " + prefix + std::to_string(k));
      settle(prefix + std::to_string(k), FamilyName(family), std::move(c->level), c->grade.solution);
    }
  };

  const Targets firstPool{10, 20, 12, 30, 15, false, false};
  const Targets secondPool{22, 36, 22, 52, 29, true, true};

  // Easy: the drawn first levels, then the first pool's boards.
  const auto& teaching = TeachingBoards();
  const int drawn = std::min(options.easy, static_cast<int>(teaching.size()));
  for (int k = 1; k <= drawn; ++k) {
    Level level = LevelFromAscii(teaching[static_cast<size_t>(k - 1)]);
    if (!CheckLevel(level).ok) throw std::logic_error("first level " + std::to_string(k) + " is not valid");
    Solution s = Solve(StateGraph::Build(level, level.Starts().front()), {kBudget});
    if (s.status != Solution::Status::Optimal) throw std::logic_error("first level " + std::to_string(k) + " does not solve");
    settle("level_easy_" + std::to_string(k), "first", std::move(level), std::move(s));
  }
  const GenerateOptions full;
  tier("level_easy_", drawn + 1, options.easy, full.easy, 0xEA5Full, firstPool, 10, 20, 0);
  // Hard: the second pool's own levels.
  tier("level_hard_", 1, options.hard, full.hard, 0x4A5Dull, secondPool, 22, 36, 1);
  // Bonus: the first 40 join the first pool, the rest the second.
  constexpr int kFirstPoolBonus = 40;  // "level_bonus_1" ... "level_bonus_40" are in pool 1
  const int bonusFirst = std::min(options.bonus, kFirstPoolBonus);
  tier("level_bonus_", 1, bonusFirst, kFirstPoolBonus, 0xB0B5ull, firstPool, 10, 20, 2);
  tier("level_bonus_", kFirstPoolBonus + 1, options.bonus, full.bonus, 0xB0B6ull, secondPool, 22, 36, 3);
  return out;
}

}  // namespace Levelkit
