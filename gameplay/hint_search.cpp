#include "gameplay/hint_search.h"

#include <limits>

#include "platform/core/log.h"

namespace Gameplay {

namespace {

using Status = Solver::Solution::Status;

bool SameBoard(const Model::Board& a, const Model::Board& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() && a.Start() == b.Start() && a.Floor() == b.Floor();
}

std::function<bool(Model::Cell)> PaintedOf(const Model::Board& board, const Model::State& state) {
  return [&board, &state](Model::Cell c) { return board.InBounds(c) && state.painted.Test(board.Index(c)); };
}

}  // namespace

HintSearch::HintSearch(bool workerThreads) : _threads(workerThreads) {}

HintSearch::~HintSearch() {
  Cancel();
  _worker.reset();  // waits for a job under way; it writes only to the shared inbox
}

void HintSearch::useBoard(const Model::Board& board) {
  if (_board && SameBoard(*_board, board)) return;
  _session.reset();
  _board = board;
  Solver::PoseGraph graph = Hints::GraphOf(board);
  _graph = std::make_shared<const Solver::PoseGraph>(graph);
  Solver::SolveOptions options;
  options.tableBytes = SessionTableBytes;
  _session = std::make_unique<Solver::Session>(std::move(graph), options);
}

Solver::Solution HintSearch::slice() {
  Solver::SolveOptions options;
  options.nodeBudget = std::numeric_limits<std::uint64_t>::max();
  options.timeBudgetMs = FrameMs;
  options.tableBytes = SessionTableBytes;
  ++_slices;
  Solver::Solution s = _session->From(_state->pose, PaintedOf(*_board, *_state), options);
  if (s.status == Status::Bounded && _best && _best->rolls <= s.rolls) return *_best;
  return s;
}

std::optional<Solver::Solution> HintSearch::Start(const Model::Board& board, const Model::State& state) {
  Cancel();
  Solver::Solution first;
  try {
    useBoard(board);
    _state = state;
    _best.reset();
    _slices = 0;
    first = slice();
  } catch (const std::exception& e) {  // a board the solver does not take: no hint
    platform::Log::Warning(std::string("hint: ") + e.what());
    return std::nullopt;
  }
  if (first.status != Status::Bounded) {
    _lastSlices = _slices;
    return first;
  }
  _searching = true;
  _best = first;
  if (!_threads) return std::nullopt;  // Take goes on slice by slice
  if (!_worker) _worker = platform::MakeWorker("hints");
  const std::uint64_t serial = ++_serial;
  {
    std::lock_guard lock(_inbox->mutex);
    _inbox->serial = serial;
    _inbox->answer.reset();
  }
  _worker->Post([inbox = _inbox, graph = _graph, board, state, serial, first] {
    {
      std::lock_guard lock(inbox->mutex);
      if (inbox->serial != serial) return;  // dropped before it began
    }
    Solver::SolveOptions options;
    options.nodeBudget = WorkerNodes;
    Solver::Solution full = Solver::SolveFrom(*graph, state.pose, PaintedOf(board, state), options);
    if (full.status == Status::Bounded && first.rolls <= full.rolls) full = first;
    std::lock_guard lock(inbox->mutex);
    if (inbox->serial == serial) inbox->answer = std::move(full);
  });
  return std::nullopt;
}

std::optional<Solver::Solution> HintSearch::Take() {
  if (!_searching) return std::nullopt;
  if (!_threads) {
    Solver::Solution s = slice();
    if (s.status == Status::Bounded && _slices < MaxSlices) {
      _best = s;
      return std::nullopt;
    }
    _searching = false;
    _lastSlices = _slices;
    return s;
  }
  std::lock_guard lock(_inbox->mutex);
  if (!_inbox->answer) return std::nullopt;
  std::optional<Solver::Solution> answer = std::move(_inbox->answer);
  _inbox->answer.reset();
  _searching = false;
  _lastSlices = 0;
  return answer;
}

void HintSearch::Cancel() {
  if (!_searching) return;
  _searching = false;
  std::lock_guard lock(_inbox->mutex);
  _inbox->serial = ++_serial;
  _inbox->answer.reset();
}

}  // namespace Gameplay
