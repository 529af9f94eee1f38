/*
 * Reads a level file into memory in one piece, then passes the text through the game's parser and
 * converts the result to a Level.
 */
#include "tools/levelkit/level_io.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Levelkit {

std::string ReadFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

Level LoadLevelFile(const std::filesystem::path& path) {
  return LevelFromMap(Data::MapData::FromText(ReadFileText(path)));
}

}  // namespace Levelkit
