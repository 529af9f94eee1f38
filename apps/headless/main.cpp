// Headless runner: plays the game with no window, frame by frame on the game's own
// code path, for soak runs, benchmarks and a quick look at the game from a terminal.
// Each level is solved by levelkit and the solution is swiped into the input feed as
// a player would, then the next level follows the way the gameplay screen does it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "app/g.h"
#include "app/game_entry.h"
#include "gameplay/directions.h"
#include "gameplay/game_controller.h"
#include "levels/data_service.h"
#include "levels/player_pref_helper.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/core/log.h"
#include "tools/levelkit/level.h"
#include "tools/levelkit/solver.h"
#include "tools/levelkit/state_graph.h"

namespace {

struct Options {
  int levels = 12;
  bool fresh = false;
  bool quiet = false;
  int fps = 60;
  long seed = -1;
};

void Usage() {
  std::puts(
      "usage: tessary_headless [--levels N] [--fresh] [--seed S] [--fps F] [--quiet]\n"
      "  --levels N  levels to play, one after another (default 12)\n"
      "  --fresh     start from a new player (nothing read or written on disk)\n"
      "  --seed S    fix the random draws (level pools, colours, effects)\n"
      "  --fps F     frames per second of the simulated clock (default 60)\n"
      "  --quiet     only the summary line\n"
      "Progress is kept in $XDG_DATA_HOME/tessary/prefs.json unless --fresh.");
}

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](long& out) {
      if (i + 1 >= argc) return false;
      char* end = nullptr;
      out = std::strtol(argv[++i], &end, 10);
      return end && *end == '\0';
    };
    long v = 0;
    if (a == "--levels" && value(v) && v > 0) {
      o.levels = static_cast<int>(v);
    } else if (a == "--fps" && value(v) && v >= 10 && v <= 1000) {
      o.fps = static_cast<int>(v);
    } else if (a == "--seed" && value(v) && v >= 0) {
      o.seed = v;
    } else if (a == "--fresh") {
      o.fresh = true;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--help" || a == "-h") {
      Usage();
      std::exit(0);
    } else {
      std::fprintf(stderr, "tessary_headless: bad argument '%s'\n", a.c_str());
      Usage();
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseArgs(argc, argv, options)) return 2;
  if (options.quiet) platform::Log::SetMinLevel(platform::LogLevel::Warning);

  App::GameSettings settings;
  settings.freshPlayer = options.fresh;
  if (options.seed >= 0) settings.seed = static_cast<std::uint32_t>(options.seed);
  App::GameEntry entry(settings);
  platform::Engine& engine = entry.engine();
  const float step = 1.0f / static_cast<float>(options.fps);
  // Frames go through the entry's frame function, as a window's would.
  auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) entry.Frame(step);
  };
  auto framesUntil = [&](const auto& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) entry.Frame(step);
    return done();
  };

  int played = 0;
  int totalRolls = 0;
  const double started = engine.clock().time;
  bool completed = false;
  try {
    entry.Start();
    Gameplay::GameController& game = entry.controller();
    game.OnGameComplete.Add([&] { completed = true; });
    for (; played < options.levels; ++played) {
      entry.Frame(step);  // the start sequence makes the level playable at the end of the frame
      const int number = Data::PlayerPrefHelper::GetCurrentLevel();
      const std::string name = Data::PlayerPrefHelper::GetCurrentLevelMapId();
      const Levelkit::Level level = Levelkit::LevelFromMap(G::DataService().GetLevelData(name));
      const auto starts = level.Starts();
      if (starts.empty()) throw std::runtime_error(name + " has no start point");
      const Levelkit::Solution plan = Levelkit::Solve(Levelkit::StateGraph::Build(level, starts.front()));
      if (plan.status == Levelkit::Solution::Status::Unsolvable) throw std::runtime_error(name + " cannot be solved");

      completed = false;
      const double levelStart = engine.clock().time;
      for (char move : plan.moves) {
        framesUntil([&] { return game.State() == Gameplay::GameController::GameState::Running; }, 600);
        // The screen's up is the grid's +z.
        const Gameplay::BoxRules::Cell grid = Gameplay::Directions::Of(Levelkit::DirectionFromLetter(move)).step;
        const glm::vec2 dir(grid.x, grid.z);
        const glm::vec2 from(540.0f, 960.0f);
        platform::Input::Feed().Drag(0, from, from + dir * 160.0f, 3);
        framesUntil([&] { return game.State() == Gameplay::GameController::GameState::Waiting || completed; }, 60);
      }
      if (!framesUntil([&] { return completed; }, 600)) {
        throw std::runtime_error(name + ": the solution did not complete the level");
      }
      totalRolls += static_cast<int>(plan.moves.size());
      if (!options.quiet) {
        std::printf("level %5d  %-18s %3zu rolls%s  %5.2f s\n", number, name.c_str(), plan.moves.size(),
                    plan.status == Levelkit::Solution::Status::Optimal ? " (fewest)" : "         ",
                    engine.clock().time - levelStart);
        std::fflush(stdout);
      }
      // The gameplay screen builds the next level 2.3 s after the completion.
      frames(static_cast<int>(2.3f / step + 0.5f));
      if (played + 1 < options.levels) game.Restart();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tessary_headless: %s\n", e.what());
    entry.Shutdown();
    return 1;
  }
  // A runner that played but could not keep the progress has failed.
  if (!entry.Shutdown()) {
    std::fprintf(stderr, "tessary_headless: progress could not be saved\n");
    return 1;
  }
  std::printf("played %d levels, %d rolls, %.1f s of game time; next: level %d (%s)\n", played, totalRolls,
              engine.clock().time - started, Data::PlayerPrefHelper::GetCurrentLevel(),
              Data::PlayerPrefHelper::GetCurrentLevelMapId().c_str());
  return 0;
}
