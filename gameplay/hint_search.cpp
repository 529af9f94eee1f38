#include "gameplay/hint_search.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "platform/core/log.h"

namespace Gameplay {

namespace {

using Status = Solver::Solution::Status;

bool SameBoard(const Model::Board& a, const Model::Board& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() && a.Start() == b.Start() && a.Floor() == b.Floor();
}

// The same question: the way on depends on the block and the paint, not on the colour
// or the rolls made.
bool SameState(const Model::State& a, const Model::State& b) { return a.pose == b.pose && a.painted == b.painted; }

std::function<bool(Model::Cell)> PaintedOf(const Model::Board& board, const Model::State& state) {
  return [&board, &state](Model::Cell c) { return board.InBounds(c) && state.painted.Test(board.Index(c)); };
}

std::optional<Model::State> Roll(const Model::Board& board, const Model::State& state, char move) {
  switch (move) {
    case 'U': return Model::Step(board, state, Direction::Up);
    case 'D': return Model::Step(board, state, Direction::Down);
    case 'L': return Model::Step(board, state, Direction::Left);
    case 'R': return Model::Step(board, state, Direction::Right);
    default: return std::nullopt;
  }
}

}  // namespace

HintSearch::HintSearch(bool workerThreads) : _threads(workerThreads) {}

HintSearch::~HintSearch() {
  Cancel();
  _worker.reset();  // waits for a job under way; it writes only to the shared inbox
}

void HintSearch::useBoard(const Model::Board& board) {
  if (_board && SameBoard(*_board, board)) return;
  Cancel();
  _session.reset();
  _graph.reset();
  _kept.clear();
  _board = board;
}

double HintSearch::build() {
  if (_session) return 0;
  const auto began = std::chrono::steady_clock::now();
  try {
    Solver::PoseGraph graph = Hints::GraphOf(*_board);
    _graph = std::make_shared<const Solver::PoseGraph>(graph);
    Solver::SolveOptions options;
    options.tableBytes = SessionTableBytes;
    _session = std::make_unique<Solver::Session>(std::move(graph), options);
  } catch (...) {
    _board.reset();  // asked again, it tries again
    _graph.reset();
    Cancel();
    throw;
  }
  return std::max(1e-3, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
}

Solver::Solution HintSearch::slice(double ms) {
  Solver::SolveOptions options;
  options.nodeBudget = std::numeric_limits<std::uint64_t>::max();
  options.timeBudgetMs = ms;
  options.tableBytes = SessionTableBytes;
  // The solver's wide beam runs after a search's time is up, unbounded (a tenth of a
  // second on a large board in the page): the narrow one's way, kept from slice to
  // slice, is the answer a sliced search gives unproved.
  options.beamWidth = 8;
  ++_question->slices;
  ++_question->sliced;
  Solver::Solution s = _session->From(_question->state.pose, PaintedOf(*_board, _question->state), options);
  // A slice whose time ran out before the narrow beam had a way has none (rolls -1).
  if (s.status == Status::Bounded && _question->best && (s.rolls < 0 || _question->best->rolls <= s.rolls))
    return *_question->best;
  return s;
}

std::optional<Solver::Solution> HintSearch::known(const Model::State& state) const {
  for (const Kept& k : _kept) {
    if (SameState(k.state, state)) return k.way;
    if (k.way.status != Status::Optimal) continue;
    // Somewhere along a kept shortest way: the rest of it.
    std::optional<Model::State> at = k.state;
    for (std::size_t i = 0; i < k.way.moves.size() && at; ++i) {
      at = Roll(*_board, *at, k.way.moves[i]);
      if (at && SameState(*at, state)) {
        Solver::Solution rest;
        rest.status = Status::Optimal;
        rest.moves = k.way.moves.substr(i + 1);
        rest.rolls = static_cast<int>(rest.moves.size());
        rest.lowerBound = rest.rolls;
        return rest;
      }
    }
  }
  return std::nullopt;
}

void HintSearch::keep(const Model::State& state, const Solver::Solution& way) {
  for (auto it = _kept.begin(); it != _kept.end();) {
    it = SameState(it->state, state) ? _kept.erase(it) : it + 1;
  }
  _kept.insert(_kept.begin(), {state, way});
  if (_kept.size() > KeptAnswers) _kept.pop_back();
}

std::optional<Solver::Solution> HintSearch::finish(Solver::Solution answer, bool fromWorker) {
  const Question q = std::move(*_question);
  _question.reset();
  _lastSlices = fromWorker ? 0 : q.sliced;
  // A sliced search that ran out gets further another time (its bounds stay in the
  // session); a worker's gives the same answer again.
  if (answer.status != Status::Bounded || fromWorker) keep(q.state, answer);
  if (!q.asked) return std::nullopt;
  return answer;
}

void HintSearch::post() {
  if (!_worker) _worker = platform::MakeWorker("hints");
  const std::uint64_t serial = ++_serial;
  {
    std::lock_guard lock(_inbox->mutex);
    _inbox->serial = serial;
    _inbox->answer.reset();
  }
  _worker->Post([inbox = _inbox, graph = _graph, board = *_board, state = _question->state, serial,
                 first = _question->best] {
    {
      std::lock_guard lock(inbox->mutex);
      if (inbox->serial != serial) return;  // dropped before it began
    }
    Solver::SolveOptions options;
    options.nodeBudget = WorkerNodes;
    Solver::Solution full = Solver::SolveFrom(*graph, state.pose, PaintedOf(board, state), options);
    if (full.status == Status::Bounded && first && first->rolls <= full.rolls) full = *first;
    std::lock_guard lock(inbox->mutex);
    if (inbox->serial == serial) inbox->answer = std::move(full);
  });
}

bool HintSearch::Covers(const Model::Board& board, const Model::State& state) const {
  if (!_board || !SameBoard(*_board, board)) return false;
  return (_question && SameState(_question->state, state)) || known(state);
}

void HintSearch::Prepare(const Model::Board& board, const Model::State& state) {
  if (Covers(board, state)) return;
  useBoard(board);
  Cancel();
  _question = Question{state, false, 0, 0, std::nullopt};  // Take builds the session, then runs its slices
}

std::optional<Solver::Solution> HintSearch::Start(const Model::Board& board, const Model::State& state) {
  try {
    useBoard(board);
    const double building = build();
    if (std::optional<Solver::Solution> k = known(state)) {
      Cancel();
      _lastSlices = 0;
      return k;
    }
    double ms = FrameMs;
    if (_question && SameState(_question->state, state)) {
      // Found ahead until now: it goes on, asked. This frame's ahead slice may have run.
      if (_question->asked) return std::nullopt;
      _question->asked = true;
      _question->slices = 0;
      ms = FrameMs - AheadMs;
    } else {
      Cancel();
      _question = Question{state, true, 0, 0, std::nullopt};
    }
    // Building the session takes its share of the slice; where it took more than half,
    // the search starts next frame (or on the worker now).
    if (building <= ms / 2) {
      const Solver::Solution first = slice(ms - building);
      if (first.status != Status::Bounded) return finish(first, false);
      if (first.rolls >= 0) _question->best = first;
    }
    if (_threads) post();  // Take goes on slice by slice without
    return std::nullopt;
  } catch (const std::exception& e) {  // a board the solver does not take: no hint
    platform::Log::Warning(std::string("hint: ") + e.what());
    Cancel();
    return std::nullopt;
  }
}

std::optional<Solver::Solution> HintSearch::Take() {
  if (!_question) return std::nullopt;
  if (_threads && _question->asked) {
    std::optional<Solver::Solution> answer;
    {
      std::lock_guard lock(_inbox->mutex);
      if (!_inbox->answer) return std::nullopt;
      answer = std::move(_inbox->answer);
      _inbox->answer.reset();
    }
    return finish(std::move(*answer), true);
  }
  Question& q = *_question;
  if (!q.asked && q.slices >= MaxAheadSlices) return std::nullopt;  // waits to be asked
  const bool last = q.asked && q.slices + 1 >= MaxSlices;
  const double ms = q.asked ? (q.slices >= AskedQuickSlices ? WaitingMs : FrameMs)
                            : (q.slices >= AheadQuickSlices ? FrameMs : AheadMs);
  double building = 0;
  try {
    // A new board's session is built here, not in the landing's frame, and takes its
    // share of the slice: where it took more than half, the search starts next frame.
    building = build();
  } catch (const std::exception& e) {  // a board the solver does not take: no hint
    platform::Log::Warning(std::string("hint: ") + e.what());
    return std::nullopt;
  }
  if (building > ms / 2) return std::nullopt;
  Solver::Solution s = slice(ms - building);
  // Past the last slice the best way found is the answer, once there is one: each
  // slice takes the narrow beam a layer further at least.
  if (s.status == Status::Bounded && (!last || s.rolls < 0)) {
    if (s.rolls >= 0) q.best = std::move(s);
    return std::nullopt;
  }
  return finish(std::move(s), false);
}

void HintSearch::Cancel() {
  _question.reset();
  std::lock_guard lock(_inbox->mutex);
  _inbox->serial = ++_serial;
  _inbox->answer.reset();
}

}  // namespace Gameplay
