// Finds the way on for a hint without holding up a frame: a search small enough runs
// at once on the frame thread; a larger one goes to a worker, and its answer is taken
// on the frame thread once it is ready. A newer search drops the answer of an older.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "gameplay/hint_plan.h"
#include "platform/core/worker.h"

namespace Gameplay {

class HintSearch {
 public:
  // Search nodes spent on the frame thread: about a millisecond natively (some 3 400
  // nodes a millisecond near this size), two or three in the web page. Most states a
  // player reaches are answered within it (bench/hints/hint_figures).
  static constexpr std::uint64_t FrameNodes = 4'000;
  // Search nodes a worker thread may spend before it answers with the best way found.
  static constexpr std::uint64_t WorkerNodes = 20'000'000;
  // Where a worker runs between frames on the frame thread (the web), its search is
  // held to what fits beside a frame: a few milliseconds. A state that needs more gets
  // the best way found, which still completes the level but may not be the shortest.
  static constexpr std::uint64_t BetweenFramesNodes = 16'000;
  // The budget of a worker's search here.
  static std::uint64_t WorkerBudget();

  HintSearch();
  ~HintSearch();
  HintSearch(const HintSearch&) = delete;
  HintSearch& operator=(const HintSearch&) = delete;

  // Starts a search from `state`; drops any earlier one. The answer when the frame's
  // share was enough, else none and the worker goes on (Take gives its answer).
  std::optional<Solver::Solution> Start(const Model::Board& board, const Model::State& state);
  // The worker's answer to the latest Start, once; none while it is still working.
  std::optional<Solver::Solution> Take();
  // Forgets the search under way: its answer will not be taken.
  void Cancel();
  bool IsSearching() const { return _searching; }

  // Where the last answer came from, for the front ends' figures and tests.
  bool LastOnFrame() const { return _lastOnFrame; }

 private:
  struct Inbox {
    std::mutex mutex;
    std::uint64_t serial = 0;  // the search whose answer is wanted
    std::optional<Solver::Solution> answer;
  };
  const Solver::PoseGraph& graphFor(const Model::Board& board);

  std::shared_ptr<Inbox> _inbox = std::make_shared<Inbox>();
  std::unique_ptr<platform::Worker> _worker;
  std::shared_ptr<const Solver::PoseGraph> _graph;
  std::optional<Model::Board> _graphBoard;  // the board _graph was built for
  std::uint64_t _serial = 0;
  bool _searching = false;
  bool _lastOnFrame = false;
};

}  // namespace Gameplay
