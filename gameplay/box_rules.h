// The block's rules as pure functions: which cells it covers, which cells a roll
// needs, and where a roll leaves it. Box, the solver and the level generator all
// call these, so the game and the tools can never disagree about a move.
#pragma once

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>

namespace Gameplay {

// Box.Direction. On screen Up is away from the player (+z), Right is +x.
enum class Direction { Up = 0, Down = 1, Left = 2, Right = 3 };

namespace BoxRules {

// A grid cell; z counts rows from the bottom (the grid's y).
struct Cell {
  int x = 0;
  int z = 0;
  bool operator==(const Cell&) const = default;
};

// The block's logical state. Standing at ref with isLeft true is how a new block starts.
struct Pose {
  Cell ref;                  // the reference cell
  bool isLandscape = false;  // lying on its side
  bool isUp = false;         // while lying: along z (true) or along x (false)
  bool isLeft = true;        // which covered cell is ref; decides the next tip-over while standing
  bool operator==(const Pose&) const = default;
};

// One or two cells, held by value: the solver asks for these millions of times.
class CellList {
 public:
  constexpr CellList() = default;
  constexpr CellList(Cell a) : cells_{a, Cell{}}, count_(1) {}
  constexpr CellList(Cell a, Cell b) : cells_{a, b}, count_(2) {}

  constexpr int size() const { return count_; }
  constexpr const Cell& operator[](int i) const { return cells_[static_cast<size_t>(i)]; }
  constexpr const Cell* begin() const { return cells_.data(); }
  constexpr const Cell* end() const { return cells_.data() + count_; }
  constexpr bool operator==(const CellList& o) const {
    if (count_ != o.count_) return false;
    for (int i = 0; i < count_; ++i)
      if (!(cells_[static_cast<size_t>(i)] == o.cells_[static_cast<size_t>(i)])) return false;
    return true;
  }

 private:
  std::array<Cell, 2> cells_{};
  uint8_t count_ = 0;
};

// The four directions in enum order, for loops.
inline constexpr std::array<Direction, 4> AllDirections{Direction::Up, Direction::Down,
                                                        Direction::Left, Direction::Right};

// Cells the block covers: the reference cell alone while standing, else the lower
// (smaller coordinate) cell first.
CellList Footprint(const Pose& pose);

// Cells the move test checks for `dir`, in the order their tiles are collected.
// They are exactly the footprint after the roll.
CellList MoveCells(const Pose& pose, Direction dir);

// The pose after one roll towards `dir`. Does not look at the floor.
Pose Roll(const Pose& pose, Direction dir);

// Whether `hasFloor(cell)` holds for every cell the roll needs.
template <class HasFloor>
bool CanRoll(const Pose& pose, Direction dir, HasFloor&& hasFloor) {
  for (const Cell& c : MoveCells(pose, dir))
    if (!hasFloor(c)) return false;
  return true;
}

// These three read the direction table (gameplay/directions.h).
Direction Opposite(Direction d);

// (0,0,1) Up, (0,0,-1) Down, (-1,0,0) Left, (1,0,0) Right, compared exactly.
// Any other vector raises Utils::InvalidOperationError.
Direction DirectionFromVector(glm::vec3 v);
glm::vec3 VectorFromDirection(Direction d);

}  // namespace BoxRules
}  // namespace Gameplay
