/*
 * Keeps a level's states and the moves between them, with _at marking the current one. Undo and
 * Redo only shift _at, while Roll cuts off what lies after it and appends. Each change is
 * announced after _at has moved, and completion is raised after that.
 */
#include "gameplay/mid_end.h"

#include <utility>

namespace Gameplay {

void MidEnd::Start(std::string level, Model::Board board, Model::State first) {
  _level = std::move(level);
  _board = std::move(board);
  _states.assign(1, std::move(first));
  _moves.clear();
  _at = 0;
  announce(ChangeKind::Start, Current(), std::nullopt);
}

bool MidEnd::Roll(Direction dir) {
  if (!HasLevel()) return false;
  std::optional<Model::State> next = Model::Step(_board, Current(), dir);
  if (!next) {
    OnRefused.Invoke(dir);
    return false;
  }
  if (IsComplete()) return false;
  // A new roll forgets the undone ones.
  _states.resize(_at + 1);
  // One move fewer than states: with _at at 2, three states and two moves stay.
  _moves.resize(_at);
  _states.push_back(std::move(*next));
  _moves.push_back(dir);
  ++_at;
  announce(ChangeKind::Roll, _states[_at - 1], dir);
  if (IsComplete()) OnLevelComplete.Invoke();
  return true;
}

bool MidEnd::Undo() {
  if (!CanUndo()) return false;
  --_at;
  // After the step back, _at + 1 is the state just left and _moves[_at] the roll that led to it.
  announce(ChangeKind::Undo, _states[_at + 1], _moves[_at]);
  return true;
}

bool MidEnd::Redo() {
  if (!CanRedo()) return false;
  ++_at;
  announce(ChangeKind::Redo, _states[_at - 1], _moves[_at - 1]);
  if (IsComplete()) OnLevelComplete.Invoke();
  return true;
}

bool MidEnd::Restart() {
  if (!HasLevel()) return false;
  Model::State start = Model::StartState(_board, Current().color);
  if (_states.size() == 1 && _states[0] == start) return false;
  // A copy, because the assign below replaces the state Current refers to.
  const Model::State before = Current();
  _states.assign(1, std::move(start));
  _moves.clear();
  _at = 0;
  announce(ChangeKind::Restart, before, std::nullopt);
  return true;
}

void MidEnd::announce(ChangeKind kind, const Model::State& before, std::optional<Direction> dir) {
  OnChange.Invoke(Change{kind, before, Current(), dir});
}

}  // namespace Gameplay
