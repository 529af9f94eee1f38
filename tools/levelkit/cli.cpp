/*
 * Runs the levelkit command line: the words after the command are split into paths, options and
 * flags, and one function per command loads the level files, calls the solver, the game's model,
 * the generator or the drawing code, and prints the answer. Results and complaints about level
 * files go to `out`; usage errors, progress and files that cannot be written go to `err`. The exit
 * code is 0 for success, 1 when a level or file fails or an answer is not good enough, and 2 for a
 * command line that cannot be carried out. Batch commands count a broken level and go on.
 */
#include "tools/levelkit/cli.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "app/constants.h"
#include "levels/level_par.h"
#include "tools/levelkit/generator.h"
#include "tools/levelkit/grade.h"
#include "tools/levelkit/sheet.h"
#include "tools/levelkit/level_io.h"
#include "tools/levelkit/report.h"
#include "tools/levelkit/solver.h"
#include "tools/levelkit/state_graph.h"
#include "tools/levelkit/tiled_json.h"
#include "tools/levelkit/validator.h"

namespace Levelkit {

namespace BR = Gameplay::BoxRules;
namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  levelkit validate PATH...\n"
    "  levelkit solve PATH... [--budget NODES] [--seconds S] [--after UDLR...]\n"
    "  levelkit play PATH --moves UDLR... [--final]\n"
    "  levelkit generate --seed S --out DIR\n"
    "  levelkit report PATH... [--budget NODES] [--seconds S]\n"
    "  levelkit par PATH... (--out FILE | --check FILE) [--budget NODES]\n"
    "  levelkit grade PATH... [--trials N]\n"
    "  levelkit sheet PATH... --out FILE.png\n";

using Clock = std::chrono::steady_clock;
// The clock is steady, so a change of the system time during a run cannot distort the figure.
double MsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// What Parse makes of the words after the command. Option names keep their leading dashes as keys,
// so lookups read `options.at("--out")`.
struct Args {
  std::vector<std::string> paths;
  std::map<std::string, std::string> options;  // --name value
  std::vector<std::string> flags;              // --name without value
};

// Options that take a value; anything else starting with "--" is a flag.
const std::vector<std::string> kValued = {"--budget", "--seconds", "--moves", "--seed", "--out", "--check", "--after", "--trials"};

// Sorts the words from index `from` on. With `from` 1, "solve a.json --budget 500" gives the path
// a.json and the option "--budget" with the text "500"; turning that text into a number is left to
// Number.
std::optional<Args> Parse(const std::vector<std::string>& args, size_t from, std::ostream& err) {
  Args a;
  for (size_t i = from; i < args.size(); ++i) {
    const std::string& s = args[i];
    // Searching backwards from position 0 can match only at the start, so a path with "--" in its
    // middle is still a path.
    if (s.rfind("--", 0) == 0) {
      if (std::find(kValued.begin(), kValued.end(), s) != kValued.end()) {
        if (i + 1 >= args.size()) {
          err << "levelkit: " << s << " needs a value\n";
          return std::nullopt;
        }
        // The step past the value keeps the loop from taking it for a path. The value is taken as
        // it stands, even if it begins with dashes, and a repeated option keeps its last value.
        a.options[s] = args[++i];
      } else {
        a.flags.push_back(s);
      }
    } else {
      a.paths.push_back(s);
    }
  }
  return a;
}

// Gives `fallback` when the option is absent, and nothing, after a message, when its text is no
// number; callers turn that into exit code 2.
std::optional<uint64_t> Number(const Args& a, const std::string& name, uint64_t fallback, std::ostream& err) {
  auto it = a.options.find(name);
  if (it == a.options.end()) return fallback;
  try {
    // stoull would take "-1" as the largest number.
    size_t used = 0;
    // stoull stops at the first character that is no digit, so `used` must reach the end: "12x"
    // gives 12 with `used` 2 of 3 and is refused. It throws on text without digits and on numbers
    // too large, and both end at the message below.
    const unsigned long long v = std::stoull(it->second, &used);
    if (used == it->second.size() && it->second.find('-') == std::string::npos) return v;
  } catch (const std::exception&) {
  }
  err << "levelkit: " << name << " wants a whole number, got '" << it->second << "'\n";
  return std::nullopt;
}

// An option's rolls as letters U D L R; a wrong letter is a usage error, found before
// any level is read or any output written.
std::optional<std::vector<Direction>> Rolls(const Args& a, const std::string& name, std::ostream& err) {
  // The option must be present, since at() throws otherwise; callers test for it first.
  std::vector<Direction> rolls;
  for (char letter : a.options.at(name)) {
    try {
      rolls.push_back(DirectionFromLetter(letter));
    } catch (const std::exception& e) {
      err << "levelkit: " << e.what() << "\n";
      return std::nullopt;
    }
  }
  return rolls;
}

// Loads and validates; on failure says why on `out` and returns nothing.
std::optional<Level> LoadValid(const std::string& path, std::ostream& out) {
  std::string text;
  try {
    text = ReadFileText(path);
  } catch (const std::exception& e) {
    out << path << ": " << e.what() << "\n";
    return std::nullopt;
  }
  // The check runs before the text is turned into a level. Callers take Starts().front() without a
  // test, so they count on a level returned from here having a start.
  const Verdict v = CheckLevelText(text);
  if (!v.ok) {
    out << path << ": " << v.reason << "\n";
    return std::nullopt;
  }
  return LevelFromMap(Data::MapData::FromText(text));
}

// Progress goes to stderr and only for batches, so single answers stay clean. On a
// terminal one line is redrawn; elsewhere (logs, CI) a plain line every tenth of the way.
class Progress {
 public:
  // isatty asks about the process's stderr, not about `err`, so the address is compared too: a
  // caller that passes a string stream gets plain lines even when run in a terminal.
  Progress(std::ostream& err, size_t total)
      : err_(err), total_(total), redraw_(&err == &std::cerr && ::isatty(STDERR_FILENO) == 1) {}
  void Step(size_t done, const std::string& what) {
    if (total_ < 8) return;
    if (redraw_) {
      // The spaces at the end cover what is left of a longer name drawn before. With no line end
      // to push the text out, it has to be flushed.
      err_ << "\r[" << done << "/" << total_ << "] " << fs::path(what).filename().string() << "          "
           << std::flush;
    } else if (done % std::max<size_t>(1, total_ / 10) == 0) {
      // With 25 levels 25 / 10 is 2, so a line comes at 0, 2, 4 and so on. For 8 or 9 levels the
      // division gives 0, and the max keeps the remainder from dividing by zero.
      err_ << "[" << done << "/" << total_ << "] " << fs::path(what).filename().string() << "\n";
    }
  }
  void Done() {
    // Blanks the redrawn line and returns to its start, so the summary does not land behind a file
    // name.
    if (total_ >= 8 && redraw_) err_ << "\r" << std::string(60, ' ') << "\r" << std::flush;
  }

 private:
  std::ostream& err_;
  size_t total_;
  bool redraw_;
};

int Validate(const Args& a, std::ostream& out, std::ostream&) {
  const auto t0 = Clock::now();
  size_t failed = 0;
  for (const std::string& path : a.paths) {
    std::string text;
    Verdict v;
    try {
      v = CheckLevelText(ReadFileText(path));
    } catch (const std::exception& e) {
      // An unreadable file becomes a failed verdict with the exception's text as the reason, so
      // the remaining paths are still checked.
      v = {false, e.what()};
    }
    if (!v.ok) {
      ++failed;
      out << path << ": " << v.reason << "\n";
    }
  }
  out << "validated " << a.paths.size() << " level" << (a.paths.size() == 1 ? "" : "s") << ": "
      << a.paths.size() - failed << " ok, " << failed << " failed (" << static_cast<int>(MsSince(t0)) << " ms)\n";
  return failed ? 1 : 0;
}

// The answer without path or line end, so callers can place it in their own line. A bounded answer
// gives both ends: "best 14 rolls, at least 11" means the minimum lies from 11 to 14.
std::string SolutionLine(const Solution& s) {
  std::ostringstream o;
  switch (s.status) {
    case Solution::Status::Optimal:
      o << s.rolls << " rolls (optimal) " << s.moves;
      break;
    case Solution::Status::Bounded:
      o << "NOT PROVEN: best " << s.rolls << " rolls, at least " << s.lowerBound << " (budget reached) " << s.moves;
      break;
    case Solution::Status::Unsolvable:
      o << "unsolvable";
      break;
  }
  return o.str();
}

// One level of a batch: a board the solver refuses is reported on `out` and the batch
// goes on with the next file.
std::optional<Solution> SolveOne(const Level& level, const SolveOptions& options, const std::string& path,
                                 std::ostream& out) {
  try {
    return Solve(StateGraph::Build(level, level.Starts().front()), options);
  } catch (const std::exception& e) {
    out << path << ": " << e.what() << "\n";
    return std::nullopt;
  }
}

// The fewest rolls that finish a level from where the given rolls leave it (the hint's
// question): the rolls are played first, each one the board must allow.
int SolveAfter(const Args& a, const SolveOptions& budget, std::ostream& out, std::ostream& err) {
  if (a.paths.size() != 1) {
    err << "levelkit: solve --after takes one level file\n";
    return 2;
  }
  const auto rolls = Rolls(a, "--after", err);
  if (!rolls) return 2;
  const auto level = LoadValid(a.paths[0], out);
  if (!level) return 1;
  const StateGraph graph = StateGraph::Build(*level, level->Starts().front());
  // One byte per cell of the level's floor grid, addressed through level->Index.
  std::vector<uint8_t> painted(level->floor.size(), 0);
  BR::Pose pose{level->Starts().front()};
  // The start cell counts as painted before any roll, so it is not left for the solver to cover.
  painted[level->Index(pose.ref)] = 1;
  const std::string& moves = a.options.at("--after");
  for (size_t i = 0; i < rolls->size(); ++i) {
    const Direction d = (*rolls)[i];
    // Tested before MoveCells and Index are used, so a refused roll paints nothing. Unlike Play,
    // which counts refusals and goes on, this stops, because the question is about the position
    // after exactly these rolls.
    if (!BR::CanRoll(pose, d, [&](Cell c) { return level->HasFloor(c); })) {
      err << "levelkit: roll " << i + 1 << " (" << moves[i] << ") is refused there\n";
      return 2;
    }
    // MoveCells wants the pose before the roll, so painting comes first; with the two lines
    // swapped it would work from the pose the roll ends in.
    for (Cell c : BR::MoveCells(pose, d)) painted[level->Index(c)] = 1;
    pose = BR::Roll(pose, d);
  }
  // The floor test comes first in the lambda, so `painted` is read only for cells that have floor.
  const Solution s = SolveFrom(graph, pose, [&](Cell c) { return level->HasFloor(c) && painted[level->Index(c)]; },
                               budget);
  out << a.paths[0] << " after " << moves.size() << " rolls: " << SolutionLine(s) << "\n";
  return s.status == Solution::Status::Optimal ? 0 : 1;
}

// --budget NODES and --seconds S (per level, 0 for no limit): whichever runs out first.
std::optional<SolveOptions> Budget(const Args& a, std::ostream& err) {
  // Both options are read before either is tested, so two bad values give two messages in one run.
  const auto nodes = Number(a, "--budget", SolveOptions{}.nodeBudget, err);
  const auto seconds = Number(a, "--seconds", 0, err);
  if (!nodes || !seconds) return std::nullopt;
  SolveOptions o;
  o.nodeBudget = *nodes;
  // The solver's limit is in milliseconds: 3 seconds become 3000.
  o.timeBudgetMs = static_cast<double>(*seconds) * 1000.0;
  return o;
}

int SolveFiles(const Args& a, std::ostream& out, std::ostream& err) {
  const auto budget = Budget(a, err);
  if (!budget) return 2;
  if (a.options.count("--after")) return SolveAfter(a, *budget, out, err);
  const auto t0 = Clock::now();
  Progress progress(err, a.paths.size());
  // `bounded` takes each answer that is not Optimal, Unsolvable included. Either it or `broken`
  // makes the exit code 1.
  size_t optimal = 0, bounded = 0, broken = 0;
  for (size_t i = 0; i < a.paths.size(); ++i) {
    const std::string& path = a.paths[i];
    // Called before the work on a level, so the number shows how many are finished while the name
    // shows the one in hand.
    progress.Step(i, path);
    const auto level = LoadValid(path, out);
    if (!level) {
      ++broken;
      continue;
    }
    const auto s = SolveOne(*level, *budget, path, out);
    if (!s) {
      ++broken;
      continue;
    }
    (s->status == Solution::Status::Optimal ? optimal : bounded)++;
    out << path << ": " << SolutionLine(*s) << "\n";
  }
  progress.Done();
  out << "solved " << a.paths.size() << ": " << optimal << " optimal, " << bounded << " not proven, " << broken
      << " invalid (" << static_cast<int>(MsSince(t0)) << " ms)\n";
  return (bounded || broken) ? 1 : 0;
}

// Board text: '#' unpainted floor, '*' painted floor, 'B' the block, '.' no floor.
std::string Picture(const Gameplay::Model::Board& board, const Gameplay::Model::State& state) {
  const BR::CellList block = BR::Footprint(state.pose);
  std::string s;
  // Rows run from the highest z down to 0, so z grows upwards in the printed picture.
  for (int z = board.Height() - 1; z >= 0; --z) {
    for (int x = 0; x < board.Width(); ++x) {
      const Cell c{x, z};
      char ch = '.';
      // The block is tested before the floor, so it hides the paint under it.
      if (std::find(block.begin(), block.end(), c) != block.end()) ch = 'B';
      else if (board.HasFloor(c)) ch = state.painted.Test(board.Index(c)) ? '*' : '#';
      s += ch;
    }
    s += '\n';
  }
  return s;
}

// The moves played through the game's own step function.
int Play(const Args& a, std::ostream& out, std::ostream& err) {
  if (a.paths.size() != 1 || !a.options.count("--moves")) {
    err << kUsage;
    return 2;
  }
  const auto rolls = Rolls(a, "--moves", err);
  if (!rolls) return 2;
  const auto level = LoadValid(a.paths[0], out);
  if (!level) return 1;
  const bool finalOnly = std::find(a.flags.begin(), a.flags.end(), "--final") != a.flags.end();
  const Gameplay::Model::Board board = ModelBoard(*level);
  Gameplay::Model::State state = Gameplay::Model::StartState(board, 0);
  const std::string& moves = a.options.at("--moves");
  if (!finalOnly) out << "start\n" << Picture(board, state);
  int refused = 0;
  for (size_t i = 0; i < rolls->size(); ++i) {
    // An empty result means the roll is refused: the state stays as it was and the next roll
    // starts from it.
    const std::optional<Gameplay::Model::State> next = Gameplay::Model::Step(board, state, (*rolls)[i]);
    if (next) {
      state = *next;
    } else {
      ++refused;
    }
    if (!finalOnly)
      out << "\nmove " << i + 1 << " " << moves[i] << (next ? "" : " refused") << "\n" << Picture(board, state);
  }
  const int done = state.painted.Count();
  if (finalOnly) out << Picture(board, state);
  const int total = board.FloorCount();
  out << "painted " << done << "/" << total << (done == total ? ", complete" : ", not complete") << "; "
      << refused << " refused\n";
  // Only full paint decides the exit code; refused rolls are reported but do not fail the command.
  return done == total ? 0 : 1;
}

int Generate(const Args& a, std::ostream& out, std::ostream& err) {
  if (!a.options.count("--seed") || !a.options.count("--out")) {
    err << kUsage;
    return 2;
  }
  const auto seed = Number(a, "--seed", 0, err);
  if (!seed) return 2;
  const fs::path dir = a.options.at("--out");
  // Throws if the folder cannot be made; RunCli catches that and returns 1.
  fs::create_directories(dir);
  const auto t0 = Clock::now();
  GenerateOptions opt;
  opt.seed = *seed;
  // hardware_concurrency may return 0 when the count is unknown, and the clamp turns that into 1.
  // A machine with 16 threads gets 6.
  opt.threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 6u));
  const size_t total = static_cast<size_t>(opt.easy + opt.hard + opt.bonus);
  Progress progress(err, total);
  size_t done = 0;
  // The callback holds `done` and `progress` by reference, so both must outlive GenerateLevelSet.
  // It counts before it reports, since here a level is already finished when it is called.
  opt.onLevel = [&](const GeneratedLevel& g) { progress.Step(++done, g.name); };
  const std::vector<GeneratedLevel> set = GenerateLevelSet(opt);
  progress.Done();
  // Writing starts once the whole set exists, so an exception during generation leaves no level
  // files from this run.
  for (const GeneratedLevel& g : set) {
    std::ofstream f(dir / (g.name + ".json"), std::ios::binary);
    f << ToTiledJson(g.level);
    // Testing the stream after the write covers a failed open as well, since output to an unopened
    // stream also leaves it failed. Files written before the failure stay in the folder.
    if (!f) {
      err << "levelkit: cannot write " << (dir / (g.name + ".json")).string() << "\n";
      return 1;
    }
  }
  out << "wrote " << set.size() << " levels to " << dir.string() << " (" << static_cast<int>(MsSince(t0)) << " ms)\n";
  return 0;
}

// Unproven and unsolvable levels are entries like the others; only a level that could not be
// loaded or solved at all makes the exit code 1.
int ReportFiles(const Args& a, std::ostream& out, std::ostream& err) {
  const auto budget = Budget(a, err);
  if (!budget) return 2;
  std::vector<ReportEntry> entries;
  Progress progress(err, a.paths.size());
  int broken = 0;
  for (size_t i = 0; i < a.paths.size(); ++i) {
    progress.Step(i, a.paths[i]);
    const auto level = LoadValid(a.paths[i], out);
    if (!level) {
      ++broken;
      continue;
    }
    const auto s = SolveOne(*level, *budget, a.paths[i], out);
    if (!s) {
      ++broken;
      continue;
    }
    entries.push_back({fs::path(a.paths[i]).stem().string(), level->FloorCount(), *s});
  }
  progress.Done();
  out << FormatReport(entries);
  return broken ? 1 : 0;
}

// The level files a path names: the file itself, or a folder's level files (*.json).
std::vector<std::string> LevelFiles(const std::vector<std::string>& paths) {
  std::vector<std::string> files;
  for (const std::string& p : paths) {
    std::error_code ec;
    // With an error code the call does not throw. A path that does not exist counts as a file
    // here, and the reason is given later, when it is read.
    if (!fs::is_directory(p, ec)) {
      files.push_back(p);
      continue;
    }
    std::vector<std::string> inFolder;
    // Looks at the folder itself, not at folders inside it.
    for (const fs::directory_entry& e : fs::directory_iterator(p, ec)) {
      if (e.path().extension() == ".json") inFolder.push_back(e.path().string());
    }
    // A folder is listed in no fixed order, so sorting keeps the output the same between runs. The
    // order is by text: level_easy_10 comes before level_easy_2.
    std::sort(inFolder.begin(), inFolder.end());
    files.insert(files.end(), inFolder.begin(), inFolder.end());
  }
  return files;
}

// The par table: every level's proved minimum, written for the game to ship (--out) or
// compared with a shipped table (--check). A level the solver cannot prove in its
// budget fails the command rather than ship a guess as the optimum.
int Par(const Args& a, std::ostream& out, std::ostream& err) {
  const bool check = a.options.count("--check") != 0;
  // The two tests are equal when both options are given or neither is, and both cases are refused.
  if (check == (a.options.count("--out") != 0)) {
    err << "levelkit: par wants exactly one of --out FILE and --check FILE\n" << kUsage;
    return 2;
  }
  const auto budget = Number(a, "--budget", SolveOptions{}.nodeBudget, err);
  if (!budget) return 2;
  const std::vector<std::string> files = LevelFiles(a.paths);
  const auto t0 = Clock::now();
  Progress progress(err, files.size());
  Data::LevelPar::Table table;
  int failed = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    progress.Step(i, files[i]);
    // The file name without its extension is the key in the par table: level_easy_3.json is stored
    // as level_easy_3.
    const std::string name = fs::path(files[i]).stem().string();
    if (!C::GameplayConfig::IsLevelName(name)) {
      out << files[i] << ": not a level name (level_easy_N, level_hard_N or level_bonus_N)\n";
      ++failed;
      continue;
    }
    const auto level = LoadValid(files[i], out);
    if (!level) {
      ++failed;
      continue;
    }
    const Solution s = Solve(StateGraph::Build(*level, level->Starts().front()), {*budget});
    if (s.status != Solution::Status::Optimal) {
      out << files[i] << ": " << SolutionLine(s) << "\n";
      ++failed;
      continue;
    }
    table[name] = s.rolls;
  }
  progress.Done();
  // The paths as typed, each with a space before it, for the command printed when the table is out
  // of date. That is why the message has no space after "levelkit par".
  const std::string pathsText = [&] {
    std::string t;
    for (const std::string& p : a.paths) t += " " + p;
    return t;
  }();
  // This comes before any output file is opened, so a level without a proved minimum leaves an
  // existing table untouched.
  if (failed) {
    out << "par: " << failed << " of " << files.size() << " levels have no proved minimum; no table\n";
    return 1;
  }
  if (!check) {
    const std::string& path = a.options.at("--out");
    std::ofstream f(path, std::ios::binary);
    f << Data::LevelPar::Format(table);
    if (!f) {
      err << "levelkit: cannot write " << path << "\n";
      return 1;
    }
    out << "wrote the par of " << table.size() << " levels to " << path << " (" << static_cast<int>(MsSince(t0))
        << " ms)\n";
    return 0;
  }
  const std::string& path = a.options.at("--check");
  Data::LevelPar::Table shipped;
  try {
    shipped = Data::LevelPar::Parse(ReadFileText(path));
  } catch (const std::exception& e) {
    // `shipped` stays empty when the table cannot be read, so the loop below then also lists each
    // solved level as having no par.
    out << path << ": " << e.what() << "\n";
    failed = 1;
  }
  // Two passes are needed: this one finds levels with a missing or different par, the next finds
  // entries with no level behind them. Checking only some of the levels therefore reports the
  // others' entries as extra.
  for (const auto& [name, rolls] : table) {
    const auto it = shipped.find(name);
    if (it == shipped.end()) {
      out << path << ": no par for " << name << " (solver: " << rolls << ")\n";
      ++failed;
    } else if (it->second != rolls) {
      out << path << ": " << name << " has par " << it->second << ", the solver proves " << rolls << "\n";
      ++failed;
    }
  }
  for (const auto& [name, rolls] : shipped) {
    if (!table.count(name)) {
      out << path << ": par for " << name << ", which is not among the levels\n";
      ++failed;
    }
  }
  if (failed) {
    out << "the par table is out of date; regenerate it with:  levelkit par" << pathsText << " --out " << path << "\n";
    return 1;
  }
  out << "par table matches the solver on " << table.size() << " levels (" << static_cast<int>(MsSince(t0))
      << " ms)\n";
  return 0;
}

// The paths in the order players meet their levels.
std::vector<std::string> InCatalogueOrder(const std::vector<std::string>& paths) {
  // Several files may share a name, for example a/level_easy_1.json and b/level_easy_1.json. Names
  // are what gets ordered, and each name then brings back its paths in the order they were given.
  std::map<std::string, std::vector<std::string>> byName;
  std::vector<std::string> names;
  for (const std::string& p : paths) {
    const std::string name = fs::path(p).stem().string();
    // The lookup creates an empty list the first time a name is seen, so the name is added once
    // however many files have it. The path must be stored after this test.
    if (byName[name].empty()) names.push_back(name);
    byName[name].push_back(p);
  }
  std::vector<std::string> out;
  for (const std::string& n : CatalogueOrder(names))
    for (const std::string& p : byName[n]) out.push_back(p);
  return out;
}

// A broken level is left out and the sheet is still drawn from the rest, with exit code 1 to tell
// that it is not complete.
int SheetFiles(const Args& a, std::ostream& out, std::ostream& err) {
  if (!a.options.count("--out")) {
    err << kUsage;
    return 2;
  }
  std::vector<SheetEntry> entries;
  int broken = 0;
  for (const std::string& path : InCatalogueOrder(a.paths)) {
    const auto level = LoadValid(path, out);
    if (!level) {
      ++broken;
      continue;
    }
    entries.push_back({fs::path(path).stem().string(), *level});
  }
  const Image img = RenderSheet(entries);
  if (!WritePng(a.options.at("--out"), img)) {
    err << "levelkit: cannot write " << a.options.at("--out") << "\n";
    return 1;
  }
  out << "drew " << entries.size() << " levels on " << img.width << " x " << img.height << " pixels: "
      << a.options.at("--out") << "\n";
  return broken ? 1 : 0;
}

int GradeFiles(const Args& a, std::ostream& out, std::ostream& err) {
  GradeOptions o;
  const auto budget = Number(a, "--budget", o.solveBudget, err);
  const auto trials = Number(a, "--trials", static_cast<uint64_t>(o.naiveTrials), err);
  // The upper limit also keeps the cast to int below within range.
  if (!budget || !trials || *trials == 0 || *trials > 100000) return 2;
  o.solveBudget = *budget;
  // One option sets both counts. Without --trials the fallback is the default of naiveTrials, so
  // randomTrials takes that value as well.
  o.randomTrials = o.naiveTrials = static_cast<int>(*trials);
  std::vector<GradedLevel> graded;
  const std::vector<std::string> paths = InCatalogueOrder(a.paths);
  Progress progress(err, paths.size());
  int broken = 0;
  for (size_t i = 0; i < paths.size(); ++i) {
    progress.Step(i, paths[i]);
    const auto level = LoadValid(paths[i], out);
    if (!level) {
      ++broken;
      continue;
    }
    graded.push_back({fs::path(paths[i]).stem().string(), GradeLevel(*level, o)});
  }
  progress.Done();
  out << FormatGrades(graded, o);
  return broken ? 1 : 0;
}

}  // namespace

// The entry point. Both streams are passed in and the exit code is returned, so a caller can run a
// command and read its output without starting a process.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << kUsage;
    return 2;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    out << kUsage;
    return 0;
  }
  const auto parsed = Parse(args, 1, err);
  if (!parsed) return 2;
  const std::string& cmd = args[0];
  // play and generate are not listed because they check their own needs: play wants exactly one
  // path, and generate works from --seed and --out.
  if ((cmd == "validate" || cmd == "solve" || cmd == "report" || cmd == "par" || cmd == "grade" || cmd == "sheet") &&
      parsed->paths.empty()) {
    err << "levelkit: " << cmd << " needs at least one level file\n" << kUsage;
    return 2;
  }
  // Catches what the commands let through, such as a solver exception in `solve --after` or `par`,
  // where SolveOne is not used.
  try {
    if (cmd == "validate") return Validate(*parsed, out, err);
    if (cmd == "solve") return SolveFiles(*parsed, out, err);
    if (cmd == "play") return Play(*parsed, out, err);
    if (cmd == "generate") return Generate(*parsed, out, err);
    if (cmd == "report") return ReportFiles(*parsed, out, err);
    if (cmd == "par") return Par(*parsed, out, err);
    if (cmd == "grade") return GradeFiles(*parsed, out, err);
    if (cmd == "sheet") return SheetFiles(*parsed, out, err);
  } catch (const std::exception& e) {
    err << "levelkit: " << e.what() << "\n";
    return 1;
  }
  // Reached only when no name matched, since each command above returns.
  err << "levelkit: unknown command '" << cmd << "'\n" << kUsage;
  return 2;
}

}  // namespace Levelkit
