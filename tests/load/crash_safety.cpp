// Crash safety of the whole game: the headless runner plays, skips levels and saves in
// one data folder, is killed with SIGKILL at a random moment, and is started again, over
// and over. After every kill:
//   - the preference file loads (and no damaged copy was ever put aside);
//   - the stored level number never goes back, and every level it moved past has its
//     completion in the events file (no level skipped);
//   - the stored level name is empty (none chosen yet) or a catalogue name;
//   - the events file keeps every line it had before the run, unchanged, and every
//     whole line is an event; only its very end may be a line torn by the kill, and
//     the next start repairs it;
//   - a stored state of the level in play belongs to the stored level and is one the
//     runner's trace shows the level went through (the runner writes each state it
//     is about to swipe into before the swipe), and the next start begins that level
//     from exactly that state (from a fresh one when none was stored).
// A last, clean run must play on from the stored level without an error.
//
//   crash_safety --runner PATH --work DIR [--kills N] [--seed S] [--max-ms M]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/constants.h"
#include "app/game_entry.h"
#include "child_process.h"
#include "platform/core/log.h"
#include "platform/data/prefs_text.h"
#include "platform/sdk/remote_config.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  std::string runner;
  std::string work;
  int kills = 5;
  unsigned seed = 1;
  int maxMs = 2500;  // kills land between 0 and this many ms of wall time after the start
};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "crash_safety: FAILED: %s\n", what.c_str());
  std::exit(1);
}

void Require(bool holds, const std::string& what) {
  if (!holds) Fail(what);
}

bool IsCatalogueName(const std::string& name) {
  const auto& defaults = C::GameplayConfig::DefaultLevels();
  if (std::find(defaults.begin(), defaults.end(), name) != defaults.end()) return true;
  for (const auto& [number, pool] : C::GameplayConfig::LevelPools()) {
    if (std::find(pool.begin(), pool.end(), name) != pool.end()) return true;
  }
  return false;
}

// The files the game keeps in its data folder; anything else left there is a stray.
bool IsGameFile(const std::string& name) {
  for (const char* kept : {"prefs.json", "events.jsonl", App::GameEntry::kLockFile, platform::Firebase::RemoteConfig::kCacheFile,
                           platform::Firebase::RemoteConfig::kThrottleFile}) {
    if (name == kept) return true;
  }
  return false;
}

struct Progress {
  int level = 1;
  std::string name;
  std::string state;  // the stored state of the level in play, empty when none
};

// The stored progress; the file must load whenever it is there.
Progress ReadProgress(const fs::path& data) {
  Progress p;
  const auto text = load::ReadFile((data / "prefs.json").string());
  if (!text) return p;
  platform::PrefMap values;
  try {
    values = platform::PrefsText::Decode(*text);
  } catch (const std::exception& e) {
    Fail(std::string("the preference file does not load: ") + e.what());
  }
  namespace Keys = C::PlayerPrefKeys::GameConfig;
  if (auto it = values.find(Keys::CurrentLevel); it != values.end()) {
    Require(std::holds_alternative<int>(it->second), "the stored level number is no integer");
    p.level = std::max(1, std::get<int>(it->second));
  }
  if (auto it = values.find(Keys::CurrentLevelMapId); it != values.end()) {
    Require(std::holds_alternative<std::string>(it->second), "the stored level name is no text");
    p.name = std::get<std::string>(it->second);
  }
  if (auto it = values.find(Keys::CurrentLevelState); it != values.end()) {
    Require(std::holds_alternative<std::string>(it->second), "the stored level state is no text");
    p.state = std::get<std::string>(it->second);
  }
  return p;
}

// The runner's trace: whole lines only (a kill may tear the last one).
std::vector<std::string> ReadTrace(const fs::path& file) {
  return load::SplitLines(load::ReadFile(file.string()).value_or("")).whole;
}

// A stored state: the level it names is the stored level, and the trace holds it as a
// state the runner played into.
void CheckStoredState(const Progress& p, const std::vector<std::string>& trace, const std::string& run) {
  if (p.state.empty()) return;
  const nlohmann::json state = nlohmann::json::parse(p.state, nullptr, false);
  Require(state.is_object() && state.value("level", "") == p.name,
          run + ": the stored level state is not of the stored level " + p.name + ": " + p.state);
  Require(std::find(trace.begin(), trace.end(), "state " + p.state) != trace.end(),
          run + ": the stored level state is none the level went through: " + p.state);
}

// How the run after `from` (the trace's line count before it) began its first level:
// exactly at the stored state, or fresh when none was stored. True when it checked one.
bool CheckResumed(const std::vector<std::string>& trace, std::size_t from, const Progress& stored,
                  const std::string& run) {
  for (std::size_t i = from; i < trace.size(); ++i) {
    if (trace[i].rfind("begin ", 0) != 0) continue;
    const std::string began = trace[i].substr(6);
    if (!stored.state.empty()) {
      Require(began == stored.state, run + " began at " + began + ", not at the stored " + stored.state);
      return true;
    }
    const nlohmann::json state = nlohmann::json::parse(began, nullptr, false);
    Require(state.is_object() && state.value("rolls", -1) == 0, run + " began half played with none stored: " + began);
    return false;
  }
  return false;
}

struct Events {
  load::Lines lines;
  std::set<int> completed;  // level numbers with a completion event
};

Events ReadEvents(const fs::path& data) {
  Events e;
  e.lines = load::SplitLines(load::ReadFile((data / "events.jsonl").string()).value_or(""));
  for (const std::string& line : e.lines.whole) {
    const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    Require(event.is_object() && event.contains("time") && event.contains("sdk") && event.contains("event") &&
                event.contains("params"),
            "a damaged line in the events file: " + line.substr(0, 200));
    const auto& params = event["params"];
    if (event["sdk"] == "gameanalytics" && event["event"] == "progression" && params.value("status", "") == "Complete") {
      e.completed.insert(std::stoi(params.value("progression02", "0")));
    }
  }
  return e;
}

void RequireNoErrors(const std::string& output, const std::string& run) {
  Require(output.find("[error]") == std::string::npos, run + " logged an error:\n" + output.substr(0, 4000));
}

std::vector<std::string> RunnerArgs(const Options& o, int levels) {
  return {o.runner, "--data", (fs::path(o.work) / "data").string(), "--levels", std::to_string(levels),
          "--skip-every", "4", "--quiet", "--trace", (fs::path(o.work) / "trace.txt").string()};
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    const std::string v = argv[i + 1];
    if (a == "--runner") o.runner = v;
    else if (a == "--work") o.work = v;
    else if (a == "--kills") o.kills = std::stoi(v);
    else if (a == "--seed") o.seed = static_cast<unsigned>(std::stoul(v));
    else if (a == "--max-ms") o.maxMs = std::stoi(v);
    else Fail("unknown option " + a);
  }
  Require(!o.runner.empty() && !o.work.empty(), "usage: crash_safety --runner PATH --work DIR [--kills N]");
  platform::Log::SetSink([](platform::LogLevel, std::string_view) {});

  const fs::path work = o.work;
  const fs::path data = work / "data";
  fs::remove_all(work);
  fs::create_directories(work);
  load::WriteRemoteConfig((work / "remote.json").string());
  const std::map<std::string, std::string> env{{"TESSARY_REMOTE_CONFIG", (work / "remote.json").string()},
                                               {"TESSARY_ADS_LOAD_DELAY", "0.1"}};
  const std::string output = (work / "run.log").string();

  std::mt19937 random(o.seed);
  Progress last;
  int torn = 0;
  int movedOn = 0;
  int stored = 0;   // kills that left a half-played level stored
  int resumed = 0;  // starts that began exactly at a stored state
  const fs::path tracePath = work / "trace.txt";
  const auto start = std::chrono::steady_clock::now();
  for (int k = 1; k <= o.kills; ++k) {
    const std::string run = "run " + std::to_string(k);
    const Events before = ReadEvents(data);
    const std::size_t traced = ReadTrace(tracePath).size();
    {
      load::ChildProcess child(RunnerArgs(o, 1000000), env, output);
      const int ms = std::uniform_int_distribution<int>(0, o.maxMs)(random);
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      Require(!child.Ended(), run + " ended before its kill:\n" + load::ReadFile(output).value_or(""));
      child.Kill();
      child.Wait();
    }
    RequireNoErrors(load::ReadFile(output).value_or(""), run);

    for (const auto& entry : fs::directory_iterator(data)) {
      Require(entry.path().filename().string().find("damaged") == std::string::npos,
              run + ": a damaged file was put aside: " + entry.path().string());
    }
    const Progress now = ReadProgress(data);
    Require(now.level >= last.level, run + ": the level number went back from " + std::to_string(last.level) +
                                         " to " + std::to_string(now.level));
    Require(now.name.empty() || IsCatalogueName(now.name), run + ": the stored level name is '" + now.name + "'");
    const Events after = ReadEvents(data);
    Require(after.lines.whole.size() >= before.lines.whole.size() &&
                std::equal(before.lines.whole.begin(), before.lines.whole.end(), after.lines.whole.begin()),
            run + ": an earlier line of the events file was lost or changed");
    for (int n = last.level; n < now.level; ++n) {
      Require(after.completed.count(n) == 1, run + ": level " + std::to_string(n) + " was passed without completing");
    }
    if (!after.lines.torn.empty()) ++torn;
    const std::vector<std::string> trace = ReadTrace(tracePath);
    resumed += CheckResumed(trace, traced, last, run) ? 1 : 0;
    CheckStoredState(now, trace, run);
    stored += now.state.empty() ? 0 : 1;
    movedOn += now.level - last.level;
    last = now;
  }

  // A clean run plays on from there and repairs a torn end.
  const std::size_t traced = ReadTrace(tracePath).size();
  {
    load::ChildProcess child(RunnerArgs(o, 3), env, output);
    const int rc = child.Wait();
    const std::string text = load::ReadFile(output).value_or("");
    Require(rc == 0, "the last run failed:\n" + text);
    RequireNoErrors(text, "the last run");
  }
  resumed += CheckResumed(ReadTrace(tracePath), traced, last, "the last run") ? 1 : 0;
  const Progress final = ReadProgress(data);
  Require(final.level == last.level + 3, "the last run did not play on from level " + std::to_string(last.level));
  const Events events = ReadEvents(data);
  Require(events.lines.torn.empty(), "the events file still ends in a torn line");

  std::size_t strays = 0;
  for (const auto& entry : fs::directory_iterator(data)) {
    const std::string name = entry.path().filename().string();
    if (!IsGameFile(name)) ++strays;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("crash_safety: %d kills in %.1f s; level 1 -> %d (%d levels passed between kills); %zu events; "
              "%d kills tore the events file's last line, each repaired; %d kills left a level half played, "
              "%d starts resumed exactly there; %zu stray files\n",
              o.kills, seconds, final.level, movedOn, events.lines.whole.size(), torn, stored, resumed, strays);
  std::printf("figures: kills=%d seconds=%.1f level=%d events=%zu torn=%d stored=%d resumed=%d strays=%zu\n", o.kills,
              seconds, final.level, events.lines.whole.size(), torn, stored, resumed, strays);
  Require(strays == 0, "files were left behind in the data folder");
  return 0;
}
