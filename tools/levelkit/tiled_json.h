// Writes a level as a Tiled map file (orthogonal, 64-pixel tiles, embedded tileset)
// that the game's loader reads and that Tiled itself opens and re-exports unchanged.
#pragma once

#include <string>

#include "tools/levelkit/level.h"

namespace Levelkit {

// The file text. Markers become tile objects anchored at their cell's bottom-left
// corner, with a "type" property and, when set, a "state" property.
std::string ToTiledJson(const Level& level);

// "start_point", "end_point", "grid", "color_grid", "plus_grid".
const char* ObjectTypeText(Data::ObjectType type);

}  // namespace Levelkit
