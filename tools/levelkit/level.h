// A level as levelkit works on it: the floor cells on the block's grid and the
// level's markers, each already turned into a cell the way the board builder does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/box_rules.h"
#include "gameplay/level_model.h"
#include "levels/map_data.h"

namespace Levelkit {

using Gameplay::BoxRules::Cell;

struct Marker {
  Data::ObjectType type = Data::ObjectType::Box;
  Cell cell;                     // grid cell, may lie off the board in a broken file
  std::optional<int32_t> state;  // written as the "state" property when set
};

// Grid cells: x = column, z = rows counted from the bottom (level row r is z = H-1-r).
// No margin: the tools test bounds instead.
struct Level {
  int width = 0;   // cells
  int height = 0;  // cells
  std::vector<uint8_t> floor;  // z * width + x; 1 = floor tile
  std::vector<Marker> markers;

  Level() = default;
  Level(int w, int h) : width(w), height(h), floor(static_cast<size_t>(w * h), 0) {}

  bool InBounds(Cell c) const { return c.x >= 0 && c.z >= 0 && c.x < width && c.z < height; }
  bool HasFloor(Cell c) const { return InBounds(c) && floor[Index(c)] != 0; }
  void SetFloor(Cell c, bool on) { floor[Index(c)] = on ? 1 : 0; }
  size_t Index(Cell c) const { return static_cast<size_t>(c.z * width + c.x); }
  int FloorCount() const;
  std::vector<Cell> FloorCells() const;  // by z, then x
  // Cells of the start-point markers, in file order.
  std::vector<Cell> Starts() const;
};

// The level as the game's model plays it: its floor, and the first start point as the
// start (none: (0, 0)). Cells are the same on both sides.
Gameplay::Model::Board ModelBoard(const Level& level);

// The cell the board builder puts an object on, from its anchor in level pixels.
Cell ObjectCell(glm::vec2 position, int boardHeight);
// The anchor that puts an object on `cell`: the cell's bottom-left corner.
glm::vec2 ObjectAnchor(Cell cell, int boardHeight);

// From the game's parsed record. Throws Utils::NullReferenceError when the file had
// no "board" or no "main" layer, which the board builder cannot build from.
Level LevelFromMap(const Data::MapData& map);

// Boards drawn as text, top row first: '#' floor, '.' none, 'S' start on floor,
// and on floor 'E' end_point, 'g' grid, 'c' color_grid, 'p' plus_grid.
Level LevelFromAscii(std::string_view text);
std::string LevelToAscii(const Level& level);

}  // namespace Levelkit
