// Headless runner: the whole game with no window, frame by frame, started the way a
// front end starts it (the start-up scene, the services, then the gameplay scene), for
// soak runs, benchmarks and a quick look at the game from a terminal. Each level is
// solved by levelkit and the solution is swiped into the input feed as a player would;
// on every Nth level (--skip-every) it waits for the skip button instead and taps it,
// which plays a rewarded video of the ads stand-in. The gameplay screen moves on to
// the next level by itself. A level resumed half played (the game stores where it
// stands after every roll) is restarted before its solution is swiped in.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include "app/constants.h"
#include "app/g.h"
#include "app/game_entry.h"
#include "gameplay/board/map_builder.h"
#include "gameplay/board/object_factory.h"
#include "gameplay/box.h"
#include "gameplay/directions.h"
#include "gameplay/game_controller.h"
#include "gameplay/hint_driver.h"
#include "gameplay/level_score.h"
#include "gameplay/level_model.h"
#include "levels/data_service.h"
#include "levels/player_pref_helper.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/system.h"
#include "platform/data/file_system.h"
#include "platform/data/resources.h"
#include "platform/input/input.h"
#include "platform/sdk/mobile_ads.h"
#include "platform/sdk/services_config.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "screens/framework/scene_manager.h"
#include "screens/gameplay_controller.h"
#include "tools/levelkit/level.h"
#include "tools/levelkit/solver.h"
#include "tools/levelkit/state_graph.h"
#include "ui/button_holder.h"
#include "ui/x_button.h"

namespace {

using Gameplay::GameController;
using State = GameController::GameState;

struct Options {
  int levels = 12;
  bool fresh = false;
  bool quiet = false;
  int fps = 60;
  long seed = -1;
  int skipEvery = 0;  // 0: never skip
  bool hints = false;  // follow the game's hints instead of levelkit's solutions
  std::string data;   // empty: the default data folder
  std::string stats;  // empty: no per-level statistics
  std::string trace;  // empty: no trace of the states played
};

void Usage() {
  std::puts(
      "usage: tessary_headless [--levels N] [--fresh] [--seed S] [--fps F] [--quiet]\n"
      "                        [--data DIR] [--skip-every N] [--stats FILE] [--trace FILE]\n"
      "  --levels N      levels to play, one after another (default 12)\n"
      "  --fresh         start from a new player (nothing read or written on disk)\n"
      "  --seed S        fix the random draws (level pools, colours, effects)\n"
      "  --fps F         frames per second of the simulated clock (default 60)\n"
      "  --quiet         only the summary line\n"
      "  --data DIR      the folder of the preferences and the events file\n"
      "                  (default $XDG_DATA_HOME/tessary)\n"
      "  --hints         play by the game's own hints: tap the hint button, roll onto\n"
      "                  the tiles numbered 1, again until the level is done\n"
      "  --skip-every N  on every Nth level make no move, wait for the skip button\n"
      "                  and tap it (a rewarded video of the ads stand-in)\n"
      "  --stats FILE    one line per level, a second after it starts (and one for the\n"
      "                  level after the last): live scene objects outside the board,\n"
      "                  board pieces, running sequences and tweens, resident memory\n"
      "  --trace FILE    appends the states played, as the game stores them: 'run' at\n"
      "                  the start, 'begin STATE' as each level begins (resumed or\n"
      "                  fresh), 'state STATE' before each roll is swiped in\n"
      "The assets folder is $TESSARY_ASSETS, or 'assets' beside the program.");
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
    } else if (a == "--skip-every" && value(v) && v > 0) {
      o.skipEvery = static_cast<int>(v);
    } else if (a == "--data" && i + 1 < argc && argv[i + 1][0] != '\0') {
      o.data = argv[++i];
    } else if (a == "--stats" && i + 1 < argc && argv[i + 1][0] != '\0') {
      o.stats = argv[++i];
    } else if (a == "--hints") {
      o.hints = true;
    } else if (a == "--trace" && i + 1 < argc && argv[i + 1][0] != '\0') {
      o.trace = argv[++i];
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

// Frame CPU times counted in microsecond bins: a fixed amount of memory however long
// the run (a soak plays millions of frames), percentiles exact to the microsecond.
class CpuHistogram {
 public:
  void Add(double ms) {
    const auto us = static_cast<std::size_t>(std::max(0.0, ms * 1000.0 + 0.5));
    ++_bins[std::min(us, _bins.size() - 1)];
    ++_count;
  }
  std::size_t Count() const { return _count; }
  // Nearest rank, in milliseconds; times of 100 ms and more count as 100 ms.
  double Percentile(double p) const {
    if (_count == 0) return 0;
    const auto rank = static_cast<std::size_t>(p * static_cast<double>(_count - 1) + 0.5);
    std::size_t seen = 0;
    for (std::size_t us = 0; us < _bins.size(); ++us) {
      seen += _bins[us];
      if (seen > rank) return static_cast<double>(us) / 1000.0;
    }
    return static_cast<double>(_bins.size() - 1) / 1000.0;
  }

 private:
  std::vector<std::uint32_t> _bins = std::vector<std::uint32_t>(100001, 0);
  std::size_t _count = 0;
};

class Runner {
 public:
  Runner(App::GameEntry& entry, float step) : _entry(entry), _step(step) {}

  // One frame through the entry's frame function, as a window's would; its CPU time
  // is recorded.
  void Frame() {
    const std::clock_t before = std::clock();
    _entry.Frame(_step);
    _cpu.Add(1000.0 * static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC);
  }
  // Frames until `done`; false when `maxFrames` pass first. With `waitsOutside`, real
  // time passes between frames while it holds: the ads stand-in works in real time.
  template <typename Done, typename Outside>
  bool FramesUntil(const Done& done, int maxFrames, const Outside& waitsOutside) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
      Frame();
      if (waitsOutside()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  template <typename Done>
  bool FramesUntil(const Done& done, int maxFrames) {
    return FramesUntil(done, maxFrames, [] { return false; });
  }
  int Seconds(float s) const { return static_cast<int>(s / _step + 0.5f); }

  // Frames until the first level is playable. Start-up waits on other threads (the
  // remote configuration's dependency fix, a fetch), which take real time however fast
  // the simulated frames go: the budget is real time, and each frame leaves the
  // threads a moment.
  bool StartUp() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kStartUpSeconds);
    while (!Playable()) {
      if (std::chrono::steady_clock::now() > until) return false;
      Frame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  static constexpr int kStartUpSeconds = 30;

  Scenes::GameplayController& Screen() {
    auto* screen = dynamic_cast<Scenes::GameplayController*>(ZZ::SceneManager::Registered(C::Scenes::Tessary));
    if (!screen) throw std::runtime_error("the gameplay scene is not open");
    return *screen;
  }
  GameController& Game() { return *Screen().GameController; }
  bool Playable() {
    const GameController* game = _entry.FindController();
    return game && game->State() == State::Running && !game->IsBoardCompleted() && !ZZ::SceneManager::ActiveShield();
  }

  // Appends a line to the trace and hands it to the system at once: a kill right
  // after must not lose it.
  void Trace(const char* what, const std::string& state) {
    if (!trace) return;
    std::fprintf(trace, "%s %s\n", what, state.c_str());
    std::fflush(trace);
  }
  std::string StateText() {
    const Gameplay::MidEnd& mid = Game().Mid();
    return Gameplay::Model::Encode(mid.Level(), mid.Board(), mid.Current());
  }

  // The level as it begins; one resumed half played starts again, as the solution
  // is planned from the start.
  void Begin() {
    Trace("begin", StateText());
    if (Game().Mid().Rolls() == 0) return;
    ++resumed;
    Game().Restart();
    if (!FramesUntil([&] { return Playable(); }, Seconds(10))) throw std::runtime_error("the restarted level did not start");
  }

  // Swipes the solution in; returns the rolls made and counts refused moves. Each
  // roll must leave the game in the state the model's step gives.
  int Solve(const std::string& name) {
    const Levelkit::Level level = Levelkit::LevelFromMap(G::DataService().GetLevelData(name));
    const auto starts = level.Starts();
    if (starts.empty()) throw std::runtime_error(name + " has no start point");
    const Levelkit::Solution plan = Levelkit::Solve(Levelkit::StateGraph::Build(level, starts.front()));
    if (plan.status == Levelkit::Solution::Status::Unsolvable) throw std::runtime_error(name + " cannot be solved");
    // The search's tables are freed by now, but the allocator keeps their pages: give
    // them back, so the runner's resident memory is what the game holds (the soak's
    // check), not the high-water of the hardest level solved so far.
    malloc_trim(0);
    for (char move : plan.moves) {
      GameController& game = Game();
      if (!FramesUntil([&] { return game.State() == State::Running || game.IsBoardCompleted(); }, Seconds(10))) {
        throw std::runtime_error(name + ": the board stopped reading swipes");
      }
      const Gameplay::Direction roll = Levelkit::DirectionFromLetter(move);
      const Gameplay::MidEnd& mid = game.Mid();
      const std::optional<Gameplay::Model::State> expected = Gameplay::Model::Step(mid.Board(), mid.Current(), roll);
      if (expected) Trace("state", Gameplay::Model::Encode(mid.Level(), mid.Board(), *expected));
      const Gameplay::BoxRules::Pose before = game.Cube()->Pose();
      // The screen's up is the grid's +z.
      const Gameplay::BoxRules::Cell grid = Gameplay::Directions::Of(roll).step;
      const glm::vec2 dir(grid.x, grid.z);
      const glm::vec2 from(540.0f, 960.0f);
      platform::Input::Feed().Drag(0, from, from + dir * 160.0f, 3);
      FramesUntil([&] { return game.State() == State::Waiting || game.IsBoardCompleted(); }, Seconds(1));
      FramesUntil([&] { return game.State() == State::Running || game.IsBoardCompleted(); }, Seconds(10));
      if (game.Cube()->Pose() == before) ++refused;
      if (expected && !game.IsBoardCompleted() && !(mid.Current() == *expected)) {
        throw std::runtime_error(name + ": the board is not where the model's step puts it");
      }
    }
    return static_cast<int>(plan.moves.size());
  }

  // Plays by the hint: taps the hint button, rolls onto the tiles numbered 1, and so on
  // until the level is done; returns the rolls made. Each hint is a shortest way on,
  // so this makes the level's par.
  int SolveByHints(const std::string& name) {
    Scenes::GameplayController& screen = Screen();
    Gameplay::HintDriver& hint = *screen.Hint;
    int rolls = 0;
    while (!Game().IsBoardCompleted()) {
      GameController& game = Game();
      if (!FramesUntil([&] { return game.State() == State::Running || game.IsBoardCompleted(); }, Seconds(10))) {
        throw std::runtime_error(name + ": the board stopped reading swipes");
      }
      if (game.IsBoardCompleted()) break;
      if (rolls > 4 * game.Mid().Board().FloorCount()) throw std::runtime_error(name + ": the hints lead round in circles");
      Tap(*screen.HintBtn);
      // A search too big for one frame runs on a worker, in real time.
      if (!FramesUntil([&] { return hint.IsShowing(); }, Seconds(10), [&] { return hint.IsSearching(); })) {
        throw std::runtime_error(name + ": the hint button showed no hint");
      }
      const Gameplay::BoxRules::Pose pose = game.Mid().Current().pose;
      std::vector<Gameplay::BoxRules::Cell> first;
      for (const Gameplay::Hints::Badge& b : hint.Shown()) {
        if (b.number == 1) first.push_back(b.cell);
      }
      std::optional<Gameplay::Direction> roll;
      for (Gameplay::Direction d : Gameplay::BoxRules::AllDirections) {
        const Gameplay::BoxRules::CellList lands = Gameplay::BoxRules::MoveCells(pose, d);
        if (lands.size() == static_cast<int>(first.size()) &&
            std::all_of(lands.begin(), lands.end(), [&](Gameplay::BoxRules::Cell c) {
              return std::find(first.begin(), first.end(), c) != first.end();
            })) {
          roll = d;
        }
      }
      if (!roll) throw std::runtime_error(name + ": no roll lands on the tiles numbered 1");
      const Gameplay::BoxRules::Cell grid = Gameplay::Directions::Of(*roll).step;
      const glm::vec2 from(540.0f, 960.0f);
      platform::Input::Feed().Drag(0, from, from + glm::vec2(grid.x, grid.z) * 160.0f, 3);
      FramesUntil([&] { return game.State() == State::Waiting || game.IsBoardCompleted(); }, Seconds(1));
      if (hint.IsShowing()) throw std::runtime_error(name + ": the hint stayed after a roll");
      ++rolls;
    }
    return rolls;
  }

  // A tap on a laid-out button through the input feed.
  void Tap(UI::XButton& button) {
    platform::UiSystem::LayoutNow();
    auto* rect = button.gameObject().GetComponent<platform::RectTransform>();
    const glm::vec2 at = rect->screenRect().center();
    platform::Input::Feed().TouchBegin(0, at);
    platform::Input::Feed().TouchEnd(0, at, 1);
    Frame();
    Frame();
  }

  // Waits, without a move, for the skip button, then taps it through the input feed.
  void Skip(const std::string& name) {
    Scenes::GameplayController& screen = Screen();
    UI::ButtonHolder& holder = *screen.SkipBt;
    // Past the ten seconds of play the button waits for a loaded video: real time.
    const bool offered = FramesUntil([&] { return holder.IsEnable(); }, Seconds(12) + 60000,
                                     [&] { return screen.SkipTimer() >= C::GameplayConfig::DelayShowSkipInSeconds; });
    if (!offered) throw std::runtime_error(name + ": the skip button was never offered");
    for (int i = 0; i < Seconds(UI::ButtonHolder::kSlideSeconds + 0.1f); ++i) Frame();
    platform::UiSystem::LayoutNow();
    auto* rect = holder.ActionButton()->gameObject().GetComponent<platform::RectTransform>();
    const glm::vec2 at = rect->screenRect().center();
    platform::Input::Feed().TouchBegin(0, at);
    platform::Input::Feed().TouchEnd(0, at, 1);
    // The video plays for real seconds of the ads stand-in.
    const bool done = FramesUntil([&] { return Game().IsBoardCompleted(); }, 120000,
                                  [] { return true; });
    if (!done) throw std::runtime_error(name + ": the skip did not complete the level");
    ++skips;
  }

  const CpuHistogram& Cpu() const { return _cpu; }

  int refused = 0;
  int skips = 0;
  int resumed = 0;           // levels begun half played
  std::FILE* trace = nullptr;

 private:
  App::GameEntry& _entry;
  float _step;
  CpuHistogram _cpu;  // per frame
};

// `object` and everything under it.
std::size_t TreeSize(const platform::GameObject* object) {
  if (!object) return 0;
  std::size_t n = 1;
  for (const platform::GameObject* child : object->children()) n += TreeSize(child);
  return n;
}

// Resident memory of this process in KiB, 0 where the system does not tell.
long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// One --stats line, at the same moment of every level: a second after it became
// playable, when the last level's effects are gone and nothing was touched yet. The
// board's pieces are counted apart, as every level builds its own.
void WriteStats(std::ofstream& out, Runner& run, int level, int number) {
  run.FramesUntil([] { return false; }, run.Seconds(1));
  platform::Engine& engine = platform::Engine::Current();
  const Gameplay::ObjectFactory* factory = run.Game().MapBuilder->Factory;
  const std::size_t board = TreeSize(factory->TileParent) + TreeSize(factory->ObjectsParent) - 2;
  out << "level " << level << " number " << number << " objects " << engine.ObjectCount() - board << " board "
      << board << " sequences " << engine.scheduler().RunningCount() << " tweens " << platform::Tweens::ActiveCount()
      << " rss_kib " << ResidentKiB() << " heap_kib " << mallinfo2().uordblks / 1024 << '\n'
      << std::flush;
}

int Fail(App::GameEntry* entry, const std::string& message) {
  std::fprintf(stderr, "tessary_headless: %s\n", message.c_str());
  if (entry) entry->Shutdown();
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseArgs(argc, argv, options)) return 2;
  if (options.quiet) platform::Log::SetMinLevel(platform::LogLevel::Warning);

  const auto assets = platform::Resources::DefaultAssetsFolder();
  if (platform::Files().Kind(assets / "Levels") != platform::FileKind::Folder) {
    return Fail(nullptr, "no game assets at '" + assets.string() +
                             "': set TESSARY_ASSETS to the assets folder (the one holding Levels/ and Audio/)");
  }
  if (!options.data.empty()) platform::Application::SetDataFolder(options.data);
  // A shown video lasts half a second here unless the environment asks for longer.
  if (!platform::GetSetting("TESSARY_ADS_VIDEO_SECONDS")) {
    platform::sdk::ServicesConfig config = platform::sdk::ServicesConfig::Current();
    config.adsVideoSeconds = 0.5;
    platform::sdk::ServicesConfig::Set(config);
  }

  App::GameSettings settings;
  settings.freshPlayer = options.fresh;
  if (options.seed >= 0) settings.seed = static_cast<std::uint32_t>(options.seed);
  App::GameEntry entry(settings);
  // Another copy plays on this data folder: a run that keeps nothing would report
  // progress it did not keep, so it stops (--fresh runs beside it).
  if (entry.DataFolderInUse()) {
    return Fail(nullptr, "the data folder " + platform::Application::DataFolder() +
                             " is in use by another copy of the game; use another --data folder, or --fresh");
  }
  platform::Engine& engine = entry.engine();
  const float step = 1.0f / static_cast<float>(options.fps);
  Runner run(entry, step);

  std::ofstream stats;
  if (!options.stats.empty()) {
    stats.open(options.stats);
    if (!stats) return Fail(nullptr, "cannot write " + options.stats);
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> trace(nullptr, &std::fclose);
  if (!options.trace.empty()) {
    trace.reset(std::fopen(options.trace.c_str(), "a"));
    if (!trace) return Fail(nullptr, "cannot write " + options.trace);
    run.trace = trace.get();
    run.Trace("run", "");
  }
  int played = 0;
  int totalRolls = 0;
  int stars = 0;
  const auto wallStart = std::chrono::steady_clock::now();
  try {
    entry.Start();
    if (!run.StartUp()) return Fail(&entry, "the gameplay scene did not open (see the log above)");
    for (; played < options.levels; ++played) {
      if (!run.FramesUntil([&] { return run.Playable(); }, run.Seconds(10))) {
        return Fail(&entry, "level " + Data::PlayerPrefHelper::GetCurrentLevelMapId() + " did not start");
      }
      const int number = Data::PlayerPrefHelper::GetCurrentLevel();
      const std::string name = Data::PlayerPrefHelper::GetCurrentLevelMapId();
      if (stats) WriteStats(stats, run, played + 1, number);
      run.Begin();
      const double levelStart = engine.clock().time;
      const bool skip = options.skipEvery > 0 && (played + 1) % options.skipEvery == 0;
      int rolls = 0;
      if (skip) {
        run.Skip(name);
      } else {
        // The first level teaches the swipe instead of offering hints.
        const bool byHints = options.hints && run.Screen().HintBtn->gameObject().activeInHierarchy();
        rolls = byHints ? run.SolveByHints(name) : run.Solve(name);
        if (!run.FramesUntil([&] { return run.Game().IsBoardCompleted(); }, run.Seconds(5))) {
          return Fail(&entry, name + ": the solution did not complete the level");
        }
      }
      totalRolls += rolls;
      // The result as the banner shows it.
      const std::optional<Gameplay::LevelResult>& result = Gameplay::Score::Last();
      if (!result || result->level != name || result->skipped != skip || (!skip && result->rolls != rolls)) {
        return Fail(&entry, name + ": the level's result was not scored as played");
      }
      // Every hint is a shortest way on, so following them makes the level's best.
      if (options.hints && !skip && result->par && rolls != *result->par) {
        return Fail(&entry, name + ": the hints took " + std::to_string(rolls) + " rolls, the best is " +
                                std::to_string(*result->par));
      }
      stars += result->stars;
      if (!options.quiet) {
        if (skip) {
          std::printf("level %5d  %-18s   skipped                     %6.2f s\n", number, name.c_str(),
                      engine.clock().time - levelStart);
        } else {
          const std::string best = result->par ? std::to_string(*result->par) : "-";
          std::printf("level %5d  %-18s %3d roll%s best %3s, %d star%s %6.2f s\n", number, name.c_str(), rolls,
                      rolls == 1 ? ", " : "s,", best.c_str(), result->stars, result->stars == 1 ? " " : "s",
                      engine.clock().time - levelStart);
        }
        std::fflush(stdout);
      }
    }
    // One more line as the level after the last starts: the state after every level.
    if (stats) {
      if (!run.FramesUntil([&] { return run.Playable(); }, run.Seconds(10))) {
        return Fail(&entry, "the level after the last did not start");
      }
      WriteStats(stats, run, played + 1, Data::PlayerPrefHelper::GetCurrentLevel());
    }
  } catch (const std::exception& e) {
    return Fail(&entry, e.what());
  }
  // A runner that played but could not keep the progress has failed.
  if (!entry.Shutdown()) return Fail(nullptr, "progress could not be saved");

  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const CpuHistogram& cpu = run.Cpu();
  std::printf(
      "played %d levels (%d skipped), %d resumed half played, %d rolls, %d stars, %d refused; %zu frames, %.1f s of game time in %.2f s; "
      "CPU per frame: median %.3f ms, p99 %.3f ms; next: level %d (%s)\n",
      played, run.skips, run.resumed, totalRolls, stars, run.refused, cpu.Count(), engine.clock().time, wall, cpu.Percentile(0.5),
      cpu.Percentile(0.99), Data::PlayerPrefHelper::GetCurrentLevel(),
      Data::PlayerPrefHelper::GetCurrentLevelMapId().c_str());
  return 0;
}
