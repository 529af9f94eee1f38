// A contact sheet of a level set: every board as a small picture with its name, so a
// whole set can be looked over at a glance.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/levelkit/level.h"

namespace Levelkit {

struct SheetEntry {
  std::string name;  // "level_easy_12", labelled "E12"
  Level level;
};

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // row by row from the top
};

// Boards in the given order, `columns` to a row, each in a frame for a 9 x 12 board.
Image RenderSheet(const std::vector<SheetEntry>& entries, int columns = 16);

// Writes a PNG; false when the file cannot be written.
bool WritePng(const std::string& path, const Image& image);

// The order players meet the names: the first levels, then pool by pool as the
// catalogue lists them, then any other name by name.
std::vector<std::string> CatalogueOrder(std::vector<std::string> names);

}  // namespace Levelkit
