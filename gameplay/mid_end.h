// The mid-end: owns one level's states in the order they were played, between the
// model (gameplay/level_model.h) and whatever shows it. Every change (a roll, an undo,
// a redo, a restart, a new level) is one step through the history, announced with the
// state before and after, so the views animate exactly what changed and the game
// controller stores what is current. It draws nothing and keeps no time: the
// controller decides when a change may happen (not in the middle of a roll).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gameplay/level_model.h"
#include "platform/core/event.h"

namespace Gameplay {

class MidEnd {
 public:
  enum class ChangeKind { Start, Roll, Undo, Redo, Restart };
  struct Change {
    ChangeKind kind;
    const Model::State& before;  // for Start: the same state as after
    const Model::State& after;
    std::optional<Direction> direction;  // the roll made (Roll, Redo) or taken back (Undo)
  };

  // Raised after each change, with the history already moved.
  platform::Event<const Change&> OnChange;
  // A roll was refused; nothing changed.
  platform::Event<Direction> OnRefused;
  // A roll (or redo) painted the last floor cell.
  platform::Event<> OnLevelComplete;

  // A level begins: at `first` (its start state, or a resumed one), with no history
  // before it. Raises a Start change.
  void Start(std::string level, Model::Board board, Model::State first);

  // One roll from the current state. False, with OnRefused, when the rules refuse
  // it; false without an event for a roll the rules allow once the level is complete,
  // and before Start.
  bool Roll(Direction dir);
  // Back one state; false (nothing happens) at the first state or once complete.
  bool Undo();
  // Forward again along the undone rolls; a new roll drops them.
  bool Redo();
  // Back to the level's start state in its colour, as a new history. False when
  // already there with nothing to redo.
  bool Restart();

  // No level: before the first Start, or while the next one is being built.
  void Clear() {
    _states.clear();
    _moves.clear();
    _at = 0;
  }
  bool HasLevel() const { return !_states.empty(); }
  const std::string& Level() const { return _level; }
  const Model::Board& Board() const { return _board; }
  const Model::State& Current() const { return _states[_at]; }
  int Rolls() const { return HasLevel() ? Current().rolls : 0; }
  bool IsComplete() const { return HasLevel() && Model::IsComplete(_board, Current()); }
  bool CanUndo() const { return HasLevel() && _at > 0 && !IsComplete(); }
  bool CanRedo() const { return HasLevel() && _at + 1 < _states.size() && !IsComplete(); }
  // The current state is the one the history starts from.
  bool IsAtFirst() const { return _at == 0; }
  // The roll that led to the current state; none at the first.
  std::optional<Direction> LastMove() const {
    if (_at == 0) return std::nullopt;
    return _moves[_at - 1];
  }
  // The states played so far, first to last (redo states after the current one).
  const std::vector<Model::State>& History() const { return _states; }

 private:
  void announce(ChangeKind kind, const Model::State& before, std::optional<Direction> dir);

  std::string _level;
  Model::Board _board;
  std::vector<Model::State> _states;
  std::vector<Direction> _moves;  // _moves[i] leads from _states[i] to _states[i + 1]
  std::size_t _at = 0;
};

}  // namespace Gameplay
