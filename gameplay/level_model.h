// The puzzle's model: where a level in play stands, as a value, and the one step
// function that changes it. The game controller, the headless runner and the level
// tools all play through Step, so a move means the same everywhere; the scene's block
// and tiles only draw these states (Box::Rest, Tile::ChangeColor and Unpaint, driven
// by the game controller), and the mid-end (gameplay/mid_end.h) keeps their history.
//
// Cells are level cells without any array margin: x the column from the left, z the
// row counted from the bottom (the board builder's grid position minus 2). A state's
// painted set is a bitset over the board's width x height cells, index z * width + x.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/box_rules.h"

namespace Gameplay::Model {

using BoxRules::Cell;
using BoxRules::Pose;

// A set of board cells, by index.
class CellSet {
 public:
  CellSet() = default;
  explicit CellSet(int size) : _size(size), _words(static_cast<std::size_t>((size + 63) / 64), 0) {}

  int size() const { return _size; }
  bool Test(int i) const { return (_words[Word(i)] >> (i % 64)) & 1u; }
  void Set(int i, bool on = true) {
    const std::uint64_t bit = std::uint64_t{1} << (i % 64);
    _words[Word(i)] = on ? (_words[Word(i)] | bit) : (_words[Word(i)] & ~bit);
  }
  int Count() const;
  // Every member of this set is in `other`.
  bool IsSubsetOf(const CellSet& other) const;
  const std::vector<std::uint64_t>& words() const { return _words; }
  bool operator==(const CellSet&) const = default;

 private:
  static std::size_t Word(int i) { return static_cast<std::size_t>(i / 64); }
  int _size = 0;
  std::vector<std::uint64_t> _words;
};

// A level's floor as the rules see it, and where the block starts.
class Board {
 public:
  Board() = default;
  Board(int width, int height) : _width(width), _height(height), _floor(width * height) {}

  int Width() const { return _width; }
  int Height() const { return _height; }
  int CellCount() const { return _width * _height; }
  bool InBounds(Cell c) const { return c.x >= 0 && c.z >= 0 && c.x < _width && c.z < _height; }
  int Index(Cell c) const { return c.z * _width + c.x; }
  Cell CellOf(int index) const { return {index % _width, index / _width}; }
  bool HasFloor(Cell c) const { return InBounds(c) && _floor.Test(Index(c)); }
  void SetFloor(Cell c, bool on = true) { _floor.Set(Index(c), on); }
  const CellSet& Floor() const { return _floor; }
  int FloorCount() const { return _floor.Count(); }

  Cell Start() const { return _start; }
  void SetStart(Cell c) { _start = c; }

 private:
  int _width = 0;
  int _height = 0;
  CellSet _floor;
  Cell _start;
};

// A level in play.
struct State {
  Pose pose;        // the block
  CellSet painted;  // over the board's cells
  int color = 0;    // the level's colour index, 0..7
  int rolls = 0;    // rolls made to get here
  bool operator==(const State&) const = default;
};

// The block standing on the start cell, which is painted; no rolls yet.
State StartState(const Board& board, int color);

// The state after rolling `dir`, or none when the roll is refused (a cell it would
// cover holds no floor). The covered cells are painted; painting a painted cell again
// changes nothing.
std::optional<State> Step(const Board& board, const State& state, Direction dir);

// Every floor cell is painted.
bool IsComplete(const Board& board, const State& state);

// Why `state` cannot be a state of `board`, or none when it can: the painted set's
// size, the block on floor and painted, paint on floor only, a colour of the catalogue,
// no negative roll count.
std::optional<std::string> Misfit(const Board& board, const State& state);

// The state as compact JSON text together with the level it belongs to, as stored for
// resuming; and back. Decode gives none (with the reason in `why`) for text that is
// not such a record; it does not check the state against a board (Misfit does).
struct Stored {
  std::string level;  // the level's name
  int width = 0;
  int height = 0;
  State state;
};
std::string Encode(const std::string& level, const Board& board, const State& state);
std::optional<Stored> Decode(const std::string& text, std::string* why = nullptr);

}  // namespace Gameplay::Model
