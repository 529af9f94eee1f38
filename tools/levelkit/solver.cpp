/*
 * Converts directions to move letters and back through the game's own table, turning an unknown
 * letter into an exception.
 */
#include "tools/levelkit/solver.h"

#include <stdexcept>
#include <string>

#include "gameplay/directions.h"

namespace Levelkit {

char MoveLetter(Direction d) { return Gameplay::Directions::Of(d).letter; }

Direction DirectionFromLetter(char c) {
  if (const auto d = Gameplay::Directions::FromLetter(c)) return *d;
  throw std::invalid_argument(std::string("not a move letter: '") + c + "'");
}

}  // namespace Levelkit
