#include "gameplay/hint_search.h"

#include "platform/core/log.h"

namespace Gameplay {

namespace {
bool SameBoard(const Model::Board& a, const Model::Board& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() && a.Start() == b.Start() && a.Floor() == b.Floor();
}
}  // namespace

HintSearch::HintSearch() = default;

std::uint64_t HintSearch::WorkerBudget() {
  static const bool threads = platform::WorkersHaveThreads();
  return threads ? WorkerNodes : BetweenFramesNodes;
}

HintSearch::~HintSearch() {
  Cancel();
  _worker.reset();  // waits for a job under way; it writes only to the shared inbox
}

const Solver::PoseGraph& HintSearch::graphFor(const Model::Board& board) {
  if (!_graph || !_graphBoard || !SameBoard(*_graphBoard, board)) {
    _graph = std::make_shared<const Solver::PoseGraph>(Hints::GraphOf(board));
    _graphBoard = board;
  }
  return *_graph;
}

std::optional<Solver::Solution> HintSearch::Start(const Model::Board& board, const Model::State& state) {
  Cancel();
  const Solver::PoseGraph& graph = graphFor(board);
  Solver::Solution quick;
  try {
    quick = Hints::WayOn(graph, board, state, FrameNodes);
  } catch (const std::exception& e) {  // a board the solver does not take: no hint
    platform::Log::Warning(std::string("hint: ") + e.what());
    return std::nullopt;
  }
  if (quick.status != Solver::Solution::Status::Bounded) {
    _lastOnFrame = true;
    return quick;
  }
  if (!_worker) _worker = platform::MakeWorker("hints");
  const std::uint64_t serial = ++_serial;
  {
    std::lock_guard lock(_inbox->mutex);
    _inbox->serial = serial;
    _inbox->answer.reset();
  }
  _searching = true;
  _worker->Post([inbox = _inbox, graph = _graph, board, state, serial, quick, budget = WorkerBudget()] {
    {
      std::lock_guard lock(inbox->mutex);
      if (inbox->serial != serial) return;  // dropped before it began
    }
    Solver::Solution full = Hints::WayOn(*graph, board, state, budget);
    if (full.status == Solver::Solution::Status::Unsolvable) full = quick;
    std::lock_guard lock(inbox->mutex);
    if (inbox->serial == serial) inbox->answer = std::move(full);
  });
  return std::nullopt;
}

std::optional<Solver::Solution> HintSearch::Take() {
  if (!_searching) return std::nullopt;
  std::lock_guard lock(_inbox->mutex);
  if (!_inbox->answer) return std::nullopt;
  std::optional<Solver::Solution> answer = std::move(_inbox->answer);
  _inbox->answer.reset();
  _searching = false;
  _lastOnFrame = false;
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
