/*
 * Answers how few rolls a level can be finished in, from a text table held in one static cache.
 * The first call of Of loads the resource and runs it through Parse; later calls only look the
 * name up, until Reload empties the cache. A missing or damaged table is logged and leaves an
 * empty one, so levels then have no par. Format writes the line form that Parse reads.
 */
#include "levels/level_par.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <vector>

#include "app/constants.h"
#include "platform/core/log.h"
#include "platform/data/resources.h"

namespace Data {

namespace {

// An unset optional means the table has not been read yet; an empty table means it was read and
// gave nothing.
std::optional<LevelPar::Table>& Cached() {
  static std::optional<LevelPar::Table> table;
  return table;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Tier, then number: "level_easy_2" before "level_easy_10" before "level_hard_1".
std::pair<int, long> SortKey(std::string_view name) {
  static constexpr std::string_view kTiers[] = {"level_easy_", "level_hard_", "level_bonus_"};
  for (int t = 0; t < 3; ++t) {
    if (name.rfind(kTiers[t], 0) == 0) {
      long n = 0;
      const std::string_view digits = name.substr(kTiers[t].size());
      std::from_chars(digits.data(), digits.data() + digits.size(), n);
      return {t, n};
    }
  }
  // Names of no known tier sort after the others.
  return {3, 0};
}

}  // namespace

std::optional<int> LevelPar::Of(std::string_view level) {
  std::optional<Table>& table = Cached();
  if (!table) {
    // The empty table is put in place before loading, so a failure is logged once and not retried
    // on each lookup. Parse throws before the assignment, so a table with one bad line is dropped
    // whole.
    table.emplace();
    if (const std::optional<std::string> text = platform::Resources::LoadText(ResourcePath)) {
      try {
        *table = Parse(*text);
      } catch (const std::exception& e) {
        platform::Log::Error(std::string("par table: ") + e.what());
      }
    } else {
      platform::Log::Warning("par table: no resource Levels/par; levels show no best");
    }
  }
  const auto it = table->find(level);
  if (it == table->end()) return std::nullopt;
  return it->second;
}

void LevelPar::Reload() { Cached().reset(); }

LevelPar::Table LevelPar::Parse(std::string_view text) {
  Table table;
  int lineNumber = 0;
  while (!text.empty()) {
    // A last line without '\n' makes find return npos, which min turns into the rest of the text;
    // the min below likewise keeps the removal within it.
    const std::size_t end = std::min(text.find('\n'), text.size());
    // Trimming also drops '\r', so files with CRLF line ends read the same.
    const std::string_view line = Trim(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    const auto bad = [&](const std::string& why) {
      return std::invalid_argument("line " + std::to_string(lineNumber) + " (" + std::string(line.substr(0, 60)) +
                                   "): " + why);
    };
    const std::size_t space = line.find_first_of(" \t");
    if (space == std::string_view::npos) throw bad("wants a level name and a roll count");
    const std::string_view name = line.substr(0, space);
    const std::string_view count = Trim(line.substr(space));
    if (!C::GameplayConfig::IsLevelName(name)) throw bad("not a level name");
    int rolls = 0;
    const auto [ptr, ec] = std::from_chars(count.data(), count.data() + count.size(), rolls);
    // The ptr test refuses anything after the number, such as "14x"; ec catches a missing or
    // overflowing one.
    if (ec != std::errc{} || ptr != count.data() + count.size() || rolls < 1) throw bad("not a roll count of 1 or more");
    if (!table.emplace(std::string(name), rolls).second) throw bad("level given twice");
  }
  return table;
}

std::string LevelPar::Format(const Table& table) {
  // The map is ordered by text, which puts "level_easy_10" before "level_easy_2", so the rows are
  // copied out and sorted by tier and number.
  std::vector<std::pair<std::string, int>> rows(table.begin(), table.end());
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return SortKey(a.first) < SortKey(b.first); });
  std::string out =
      "# Fewest rolls that finish each level, proved by levelkit's solver. Generated: after\n"
      "# changing any level file run  levelkit par assets/Levels --out assets/Levels/par.txt\n";
  for (const auto& [name, rolls] : rows) out += name + " " + std::to_string(rolls) + "\n";
  return out;
}

}  // namespace Data
