// Finds the way on for a hint without holding up a frame, and before it is asked for.
//
// Ahead: once the block has landed, Prepare starts on the way on from there, so that a
// hint asked later (the idle hint, the hint button) has its answer at once. Asked:
// Start gives the answer when it is known, else the search goes on and Take gives it.
//
// On the frame thread the search runs a slice a frame through one solver session per
// board: each slice carries on where the last one stopped, and the proven bounds carry
// over from question to question. AheadMs a frame just after a landing, FrameMs once
// asked or a while after, WaitingMs once asked a while ago. A new board's session (its
// graph and distance tables) is built in the frame after the landing's, as part of that
// frame's slice. Most questions are proved in the first slice or few. Where workers
// are threads of their own, an asked question the first asked slice does not prove
// goes to a worker; where they are not (the web) the next frames each take another
// slice, and a question still unproved after MaxSlices asked slices gets the best way
// found (a completion, maybe not the shortest).
//
// Proved answers are kept (per board, the last few): asking again from a state on a
// kept way (the player rolled along the hint, or took rolls back) needs no search, as
// the rest of a shortest way is a shortest way from where it leads.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "gameplay/hint_plan.h"
#include "gameplay/solver/solver.h"
#include "platform/core/worker.h"

namespace Gameplay {

class HintSearch {
 public:
  // Milliseconds of search per frame on the frame thread once a hint is asked for: a
  // fifth of a 60 Hz frame, beside a frame that takes a few.
  static constexpr double FrameMs = 3.0;
  // ... and while nobody waits: little enough that fast play does not feel it. Once the
  // block has stood still for AheadQuickSlices frames (half a second: the player is not
  // rolling fast) the search ahead takes FrameMs a frame too.
  static constexpr double AheadMs = 1.0;
  static constexpr int AheadQuickSlices = 30;
  // Asked slices before a sliced search gives its best way found: four seconds at 60
  // frames a second.
  static constexpr int MaxSlices = 240;
  // Once a question has had AskedQuickSlices asked slices (the tap's own frame, which
  // also runs the tap) the player waits on a still board: the slices take WaitingMs,
  // which beside a still frame's few ms still fits a 60 Hz frame. Slices carry on where
  // the last stopped, so a longer slice only brings the answer sooner.
  static constexpr int AskedQuickSlices = 1;
  static constexpr double WaitingMs = 8.0;
  // Slices a search ahead runs before it waits to be asked (eight seconds of frames,
  // the idle hint's wait).
  static constexpr int MaxAheadSlices = 480;
  // Search nodes a worker thread may spend before it answers with the best way found.
  static constexpr std::uint64_t WorkerNodes = 20'000'000;
  // Memory of a session's table of proven bounds.
  static constexpr std::size_t SessionTableBytes = std::size_t{8} << 20;
  // Proved answers kept per board.
  static constexpr std::size_t KeptAnswers = 16;

  explicit HintSearch(bool workerThreads = platform::WorkersHaveThreads());
  ~HintSearch();
  HintSearch(const HintSearch&) = delete;
  HintSearch& operator=(const HintSearch&) = delete;

  // Starts finding the way on from `state` before it is asked for; drops any earlier
  // search. Nothing to do when the answer is known or already being found.
  void Prepare(const Model::Board& board, const Model::State& state);
  // Asks for the way on from `state`: the answer when it is known or the first asked
  // slice proves it, else none and the search goes on (Take gives its answer). A
  // search ahead from the same state goes on as this one.
  std::optional<Solver::Solution> Start(const Model::Board& board, const Model::State& state);
  // Once a frame: the answer to the latest Start once it is ready, else none. Without
  // worker threads this runs the search's next slice, asked or ahead.
  std::optional<Solver::Solution> Take();
  // Forgets the search under way, asked or ahead: its answer will not be taken. Kept
  // answers stay.
  void Cancel();
  // Asked and not answered yet.
  bool IsSearching() const { return _question && _question->asked; }
  // A search is under way, asked or ahead.
  bool IsBusy() const { return _question.has_value(); }
  // A search from `state` is under way, asked or ahead, or its answer is known.
  bool Covers(const Model::Board& board, const Model::State& state) const;

  // Frame-thread slices the last answer took (0 when it was known or a worker gave it).
  int LastSlices() const { return _lastSlices; }

 private:
  struct Inbox {
    std::mutex mutex;
    std::uint64_t serial = 0;  // the search whose answer is wanted
    std::optional<Solver::Solution> answer;
  };
  struct Question {
    Model::State state;
    bool asked = false;
    int slices = 0;                       // on the frame thread, since asked (or begun)
    int sliced = 0;                       // all of them, for LastSlices
    std::optional<Solver::Solution> best;  // the best way found so far
  };
  struct Kept {
    Model::State state;
    Solver::Solution way;
  };

  Solver::Solution slice(double ms);
  void post();  // the question to the worker
  std::optional<Solver::Solution> finish(Solver::Solution answer, bool fromWorker);
  std::optional<Solver::Solution> known(const Model::State& state) const;
  void keep(const Model::State& state, const Solver::Solution& way);
  void useBoard(const Model::Board& board);  // forgets another board's search and answers
  // Builds the board's session when it has none yet: the ms that took (0 when it was
  // there). Throws for a board the solver does not take.
  double build();

  bool _threads;
  std::shared_ptr<Inbox> _inbox = std::make_shared<Inbox>();
  std::unique_ptr<platform::Worker> _worker;
  std::unique_ptr<Solver::Session> _session;        // frame thread only
  std::shared_ptr<const Solver::PoseGraph> _graph;  // for the worker's searches
  std::optional<Model::Board> _board;               // the board of all of them
  std::optional<Question> _question;                // the search under way
  std::vector<Kept> _kept;                          // newest first
  std::uint64_t _serial = 0;
  int _lastSlices = 0;
};

}  // namespace Gameplay
