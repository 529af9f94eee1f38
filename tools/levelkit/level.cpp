/*
 * Converts levels between the game's map record, text drawings, the game's board model and the
 * floor-and-markers form the tools use. Files and drawings list rows from the top while cells
 * count z from the bottom, so each conversion flips rows with height - 1 - row. Object positions
 * in pixels go through ObjectCell, and ObjectAnchor is the way back.
 */
#include "tools/levelkit/level.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "util/errors.h"

namespace Levelkit {

namespace {
constexpr float kDesignTileWidth = 64.0f;  // pixels per cell in the level files

// One table serves both directions, so a character added here is both read and written.
struct MarkerChar {
  char ch;
  Data::ObjectType type;
};
constexpr MarkerChar kMarkerChars[] = {
    {'S', Data::ObjectType::Box},    {'E', Data::ObjectType::ExitPoint},
    {'g', Data::ObjectType::Normal}, {'c', Data::ObjectType::Color},
    {'p', Data::ObjectType::Plus},
};
}  // namespace

int Level::FloorCount() const {
  int n = 0;
  for (uint8_t f : floor) n += f ? 1 : 0;
  return n;
}

std::vector<Cell> Level::FloorCells() const {
  std::vector<Cell> cells;
  for (int z = 0; z < height; ++z)
    for (int x = 0; x < width; ++x)
      if (HasFloor({x, z})) cells.push_back({x, z});
  return cells;
}

std::vector<Cell> Level::Starts() const {
  std::vector<Cell> cells;
  for (const Marker& m : markers)
    if (m.type == Data::ObjectType::Box) cells.push_back(m.cell);
  return cells;
}

Gameplay::Model::Board ModelBoard(const Level& level) {
  Gameplay::Model::Board board(level.width, level.height);
  for (Cell c : level.FloorCells()) board.SetFloor(c);
  const std::vector<Cell> starts = level.Starts();
  if (!starts.empty()) board.SetStart(starts.front());
  return board;
}

// Same arithmetic as the board builder: scale by 100, truncate, integer-divide.
Cell ObjectCell(glm::vec2 position, int boardHeight) {
  // With a board 5 high, position (128, 64) gives g = 200 and h = 400, so cell (2, 4), the top
  // row. Truncation goes toward zero: x = -32 gives -50, which still lands in column 0, while x =
  // -64 gives column -1.
  const double d = kDesignTileWidth;
  const double g = position.x * 100.0 / d;
  const double h = (d * (boardHeight - 1) - (position.y - d)) * 100.0 / d;
  return {static_cast<int>(std::trunc(g)) / 100, static_cast<int>(std::trunc(h)) / 100};
}

glm::vec2 ObjectAnchor(Cell cell, int boardHeight) {
  const int row = boardHeight - 1 - cell.z;
  return {kDesignTileWidth * cell.x, kDesignTileWidth * (row + 1)};
}

Level LevelFromMap(const Data::MapData& map) {
  if (!map.BoardMatrix) throw Utils::NullReferenceError("no \"board\" layer");
  if (!map.MainObjects) throw Utils::NullReferenceError("no \"main\" layer");
  // Negative sizes become 0, since the floor's size is computed as an unsigned number. Matrix rows
  // and columns beyond the size are ignored, and missing ones stay without floor.
  Level level(std::max(0, map.Size.x), std::max(0, map.Size.y));
  const auto& rows = *map.BoardMatrix;
  for (int r = 0; r < static_cast<int>(rows.size()) && r < level.height; ++r)
    for (int c = 0; c < static_cast<int>(rows[static_cast<size_t>(r)].size()) && c < level.width; ++c)
      level.SetFloor({c, level.height - 1 - r}, rows[static_cast<size_t>(r)][static_cast<size_t>(c)] != 0);
  for (const auto& o : *map.MainObjects)
    level.markers.push_back({o.Type, ObjectCell(o.Position, level.height), o.State});
  return level;
}

Level LevelFromAscii(std::string_view text) {
  std::vector<std::string> rows;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    // Blank lines and outer spaces are dropped, so drawings can be indented; gaps at the left must
    // therefore be drawn as '.'. A space inside a row is an unknown character and throws.
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    const auto last = line.find_last_not_of(" \t");
    rows.push_back(line.substr(first, last - first + 1));
  }
  int width = 0;
  for (const auto& r : rows) width = std::max(width, static_cast<int>(r.size()));
  Level level(width, static_cast<int>(rows.size()));
  for (int r = 0; r < level.height; ++r) {
    const std::string& row = rows[static_cast<size_t>(r)];
    for (int c = 0; c < static_cast<int>(row.size()); ++c) {
      const char ch = row[static_cast<size_t>(c)];
      const Cell cell{c, level.height - 1 - r};
      if (ch == '.') continue;
      // Every character other than '.' puts floor down first, so a marker read from text stands on
      // a tile.
      level.SetFloor(cell, true);
      if (ch == '#') continue;
      bool known = false;
      for (const MarkerChar& m : kMarkerChars)
        if (m.ch == ch) {
          level.markers.push_back({m.type, cell, std::nullopt});
          known = true;
        }
      if (!known) throw std::invalid_argument(std::string("unknown board character '") + ch + "'");
    }
  }
  return level;
}

std::string LevelToAscii(const Level& level) {
  std::string out;
  for (int z = level.height - 1; z >= 0; --z) {
    for (int x = 0; x < level.width; ++x) {
      char ch = level.HasFloor({x, z}) ? '#' : '.';
      // Where markers share a cell, the first one drawn keeps it, except that a start replaces any
      // other. A start also shows without floor, and reading that text back adds the tile. Marker
      // states and markers off the board are not written.
      for (const Marker& m : level.markers)
        if (m.cell == Cell{x, z})
          for (const MarkerChar& mc : kMarkerChars)
            if (mc.type == m.type && (ch == '#' || m.type == Data::ObjectType::Box)) ch = mc.ch;
      out += ch;
    }
    out += '\n';
  }
  return out;
}

}  // namespace Levelkit
