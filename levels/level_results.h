// The player's best result per level: the fewest rolls they finished it in, kept in
// the preference store under "best_rolls_<level name>". A level played again keeps
// the better of the two; a skipped level leaves it alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Data {

class LevelResults {
 public:
  LevelResults() = delete;

  static constexpr char KeyPrefix[] = "best_rolls_";

  // The fewest rolls stored for `level`, or none when it was never finished (a stored
  // value below 1 cannot be a result and reads as none).
  static std::optional<int> BestRolls(std::string_view level);
  // Keeps `rolls` when it beats the stored best (or none is stored), saving at once,
  // and returns the best after it. A count below 1 is no result: nothing changes.
  static std::optional<int> Record(std::string_view level, int rolls);
};

}  // namespace Data
