// The fewest rolls that finish each shipped level, proved by levelkit's solver and
// shipped beside the level files as "Levels/par" (one "name rolls" line per level).
// levelkit writes the table with the same Format the game reads it with, and a ctest
// checks it against the solver, so the two cannot drift apart.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Data {

class LevelPar {
 public:
  LevelPar() = delete;

  using Table = std::map<std::string, int, std::less<>>;

  static constexpr char ResourcePath[] = "Levels/par";

  // The proved minimum for `level`, or none when the table has no line for it (or
  // no table ships). The table is read once, on the first call.
  static std::optional<int> Of(std::string_view level);
  // Forgets the table read, so the next Of reads it again (tests change resources).
  static void Reload();

  // Lines "name rolls", '#' starts a comment line, blank lines are skipped. A line
  // that is not a level name and a whole number of at least 1 is an error, and so is
  // a name given twice: the shipped table is generated, so either means it is broken.
  // Throws std::invalid_argument naming the line.
  static Table Parse(std::string_view text);
  // The table as Parse reads it: a header comment, then one line per level, easy
  // before hard before bonus and by number within a tier, so regenerating it after
  // one level changed changes one line.
  static std::string Format(const Table& table);
};

}  // namespace Data
