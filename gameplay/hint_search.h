// Finds the way on for a hint without holding up a frame. The frame thread searches
// for FrameMs at a time through one solver session per board, whose proven bounds
// carry over from one slice (and one hint) to the next. Most questions are answered in
// the first slice. Where workers are threads of their own a harder one goes to a
// worker; where they are not (the web) the next frames each take another slice, until
// the answer is proved or MaxSlices have passed, when the best way found is given
// (a completion, maybe not the shortest). A newer search drops an older one.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "gameplay/hint_plan.h"
#include "gameplay/solver/solver.h"
#include "platform/core/worker.h"

namespace Gameplay {

class HintSearch {
 public:
  // Milliseconds of search per frame on the frame thread: a fifth of a 60 Hz frame,
  // beside a frame that takes a few.
  static constexpr double FrameMs = 3.0;
  // Slices before a sliced search gives its best way found: four seconds at 60 frames
  // a second.
  static constexpr int MaxSlices = 240;
  // Search nodes a worker thread may spend before it answers with the best way found.
  static constexpr std::uint64_t WorkerNodes = 20'000'000;
  // Memory of a session's table of proven bounds.
  static constexpr std::size_t SessionTableBytes = std::size_t{8} << 20;

  explicit HintSearch(bool workerThreads = platform::WorkersHaveThreads());
  ~HintSearch();
  HintSearch(const HintSearch&) = delete;
  HintSearch& operator=(const HintSearch&) = delete;

  // Starts a search from `state`; drops any earlier one. The answer when the first
  // slice was enough, else none and the search goes on (Take gives its answer).
  std::optional<Solver::Solution> Start(const Model::Board& board, const Model::State& state);
  // Once a frame: the answer to the latest Start once it is ready, else none. Without
  // worker threads this runs the search's next slice.
  std::optional<Solver::Solution> Take();
  // Forgets the search under way: its answer will not be taken.
  void Cancel();
  bool IsSearching() const { return _searching; }

  // Frame-thread slices the last answer took (0 when a worker gave it).
  int LastSlices() const { return _lastSlices; }

 private:
  struct Inbox {
    std::mutex mutex;
    std::uint64_t serial = 0;  // the search whose answer is wanted
    std::optional<Solver::Solution> answer;
  };
  Solver::Solution slice();
  void useBoard(const Model::Board& board);

  bool _threads;
  std::shared_ptr<Inbox> _inbox = std::make_shared<Inbox>();
  std::unique_ptr<platform::Worker> _worker;
  std::unique_ptr<Solver::Session> _session;           // frame thread only
  std::shared_ptr<const Solver::PoseGraph> _graph;     // for the worker's searches
  std::optional<Model::Board> _board;                  // the board of both
  std::optional<Model::State> _state;                  // the sliced search's question
  std::optional<Solver::Solution> _best;               // its best answer so far
  std::uint64_t _serial = 0;
  int _slices = 0;
  int _lastSlices = 0;
  bool _searching = false;
};

}  // namespace Gameplay
