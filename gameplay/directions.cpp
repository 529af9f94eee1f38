/*
 * Answers direction lookups from one constant table, by enum value, swipe, letter or world vector.
 * Of indexes the table directly, while the three From functions scan its rows and return nothing
 * when no row matches.
 */
#include "gameplay/directions.h"

#include <cctype>

#include "util/errors.h"

namespace Gameplay::Directions {

const std::array<DirectionInfo, 4>& Table() {
  using S = ZInput::SwipeDirection;
  // Row order must follow the enum, because Of uses the enum value as the index: Left is 2 and
  // reads the third row.
  static const std::array<DirectionInfo, 4> kTable{{
      {Direction::Up, 'U', {0, 1}, {0.0f, 0.0f, 1.0f}, S::Up, Direction::Down, {1.0f, 0.0f, 0.0f}, 1.0f},
      {Direction::Down, 'D', {0, -1}, {0.0f, 0.0f, -1.0f}, S::Down, Direction::Up, {1.0f, 0.0f, 0.0f}, -1.0f},
      {Direction::Left, 'L', {-1, 0}, {-1.0f, 0.0f, 0.0f}, S::Left, Direction::Right, {0.0f, 0.0f, 1.0f}, 1.0f},
      {Direction::Right, 'R', {1, 0}, {1.0f, 0.0f, 0.0f}, S::Right, Direction::Left, {0.0f, 0.0f, 1.0f}, -1.0f},
  }};
  return kTable;
}

const DirectionInfo& Of(Direction d) {
  const auto i = static_cast<std::size_t>(d);
  // A negative value becomes huge when cast to std::size_t, so this one test covers both ends.
  if (i >= Table().size()) throw Utils::InvalidOperationError();
  return Table()[i];
}

std::optional<Direction> FromSwipe(ZInput::SwipeDirection swipe) {
  for (const DirectionInfo& row : Table()) {
    if (row.swipe == swipe) return row.direction;
  }
  return std::nullopt;
}

std::optional<Direction> FromLetter(char letter) {
  // toupper needs a value in unsigned char range, hence the inner cast.
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  for (const DirectionInfo& row : Table()) {
    if (row.letter == upper) return row.direction;
  }
  return std::nullopt;
}

std::optional<Direction> FromVector(glm::vec3 v) {
  for (const DirectionInfo& row : Table()) {
    if (row.vector == v) return row.direction;
  }
  return std::nullopt;
}

}  // namespace Gameplay::Directions
