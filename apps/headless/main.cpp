// Headless runner: plays the game with no window, frame by frame on the game's own
// code path, for soak runs, benchmarks and a quick look at the game from a terminal.
// Each level is solved by levelkit and the solution is swiped into the input feed as
// a player would, then the next level follows the way the gameplay screen does it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "app/constants.h"
#include "app/g.h"
#include "audio/audio_player.h"
#include "gameplay/directions.h"
#include "gameplay/game_controller.h"
#include "gameplay/gameplay_rig.h"
#include "levels/data_service.h"
#include "levels/player_pref_helper.h"
#include "levels/x_random.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/core/log.h"
#include "platform/data/prefs.h"
#include "platform/render/screen.h"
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
  if (options.seed >= 0) Utils::XRandom::Seed(static_cast<std::uint32_t>(options.seed));

  if (options.fresh) {
    platform::PlayerPrefs::UseMemory();
  } else {
    platform::PlayerPrefs::Use(std::make_shared<platform::PrefsStore>(
        std::make_shared<platform::FilePrefsBackend>(platform::PlayerPrefs::DefaultFile())));
  }

  platform::Engine engine;
  platform::Screen::SetSize(1080, 1920, 420);
  const float step = 1.0f / static_cast<float>(options.fps);

  G::SetDataService(std::make_shared<Data::DataService>());
  platform::GameObject* audioObject = engine.CreateObject("AudioPlayer");
  auto* audio = audioObject->AddComponent<AudioPlayer>();
  audio->Init();
  audio->Ready(AudioPlayer::LoadCatalogue({C::AudioIds::Sound::ButtonClick, C::AudioIds::Sound::CubeFlipFinish,
                                           C::AudioIds::Sound::LevelFinish}),
               {});
  G::SetAudioPlayer(audio);

  Gameplay::GameplayRig rig = Gameplay::MakeGameplayRig();
  Gameplay::GameController& game = *rig.Controller;
  bool completed = false;
  game.OnGameComplete.Add([&] { completed = true; });
  game.Setup();

  int played = 0;
  int totalRolls = 0;
  const double started = engine.clock().time;
  try {
    game.Init();
    for (; played < options.levels; ++played) {
      engine.Tick(step);  // the start sequence makes the level playable at the end of the frame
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
        engine.RunUntil([&] { return game.State() == Gameplay::GameController::GameState::Running; }, 600, step);
        // The screen's up is the grid's +z.
        const Gameplay::BoxRules::Cell grid = Gameplay::Directions::Of(Levelkit::DirectionFromLetter(move)).step;
        const glm::vec2 dir(grid.x, grid.z);
        const glm::vec2 from(540.0f, 960.0f);
        platform::Input::Feed().Drag(0, from, from + dir * 160.0f, 3);
        engine.RunUntil([&] { return game.State() == Gameplay::GameController::GameState::Waiting || completed; },
                        60, step);
      }
      if (!engine.RunUntil([&] { return completed; }, 600, step)) {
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
      engine.Run(static_cast<int>(2.3f / step + 0.5f), step);
      if (played + 1 < options.levels) game.Restart();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tessary_headless: %s\n", e.what());
    platform::Application::NotifyQuit();
    return 1;
  }
  // A runner that played but could not keep the progress has failed.
  if (!platform::PlayerPrefs::Save()) {
    std::fprintf(stderr, "tessary_headless: progress could not be saved\n");
    platform::Application::NotifyQuit();
    return 1;
  }
  platform::Application::NotifyQuit();
  std::printf("played %d levels, %d rolls, %.1f s of game time; next: level %d (%s)\n", played, totalRolls,
              engine.clock().time - started, Data::PlayerPrefHelper::GetCurrentLevel(),
              Data::PlayerPrefHelper::GetCurrentLevelMapId().c_str());
  return 0;
}
