// Reading level files from disk, through the game's loader.
#pragma once

#include <filesystem>
#include <string>

#include "tools/levelkit/level.h"

namespace Levelkit {

// Whole file as text; throws std::runtime_error when it cannot be read.
std::string ReadFileText(const std::filesystem::path& path);
// Loads with Data::MapData::FromText; loader errors pass through.
Level LoadLevelFile(const std::filesystem::path& path);

}  // namespace Levelkit
