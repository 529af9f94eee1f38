// The game controller's grid of floor tiles: (board height + 4) rows by (board width
// + 4) columns, indexed [y][x] by grid position (level cell + 2, rows from the
// bottom). Empty cells hold none. The margin of 2 keeps the block's move test, which
// looks up to two cells past a floor tile, inside the array.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace Gameplay {

class Tile;

class TileGrid {
 public:
  static constexpr int Margin = 2;

  TileGrid() = default;
  // An empty grid for a board of mapWidth x mapHeight cells.
  TileGrid(int mapWidth, int mapHeight)
      : _rows(mapHeight + 2 * Margin), _columns(mapWidth + 2 * Margin),
        _cells(static_cast<std::size_t>(_rows * _columns), nullptr) {}

  int rows() const { return _rows; }
  int columns() const { return _columns; }

  // Row y, indexed by x: grid[y][x].
  std::span<Tile*> operator[](int y) { return {_cells.data() + Offset(0, y), static_cast<std::size_t>(_columns)}; }
  std::span<Tile* const> operator[](int y) const {
    return {_cells.data() + Offset(0, y), static_cast<std::size_t>(_columns)};
  }

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < _columns && y < _rows; }
  // The tile at (x, y); none for an empty cell or a position off the grid, so a
  // look-up past the margin reads as "no floor" rather than as a crash.
  Tile* At(int x, int y) const { return Contains(x, y) ? _cells[Offset(x, y)] : nullptr; }

 private:
  std::size_t Offset(int x, int y) const { return static_cast<std::size_t>(y * _columns + x); }

  int _rows = 0;
  int _columns = 0;
  std::vector<Tile*> _cells;  // not owned: the tiles belong to the board
};

}  // namespace Gameplay
