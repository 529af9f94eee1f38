// Soak: the headless runner plays N levels in one process with a fixed frame step,
// skipping every Kth with a rewarded video, and must show:
//   - no error in its log, and every level completed, one level number after another;
//   - the same number of live scene objects outside the board, running sequences and
//     running tweens at the start of every level after the first (the first has the
//     tutorial);
//   - resident memory at the end within 5% of its value a tenth of the way in (after
//     level 500 of 5,000). In a short run some growth is expected: no level comes back
//     until its pool has run out, so the level cache fills, about half a kilobyte a
//     level, until the catalogue has been played, and the stand-ins' journals fill to
//     their bound (platform/core/recent.h) within the first few hundred levels;
//   - an events file of whole, well-formed lines, with one completion per level.
//
//   soak --runner PATH --work DIR [--levels N] [--skip-every K]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "child_process.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "soak: FAILED: %s\n", what.c_str());
  std::exit(1);
}

void Require(bool holds, const std::string& what) {
  if (!holds) Fail(what);
}

// One line of the runner's --stats file.
struct LevelStats {
  long level = 0, number = 0, objects = 0, board = 0, sequences = 0, tweens = 0, rssKiB = 0, heapKiB = 0;
};

std::vector<LevelStats> ReadStats(const std::string& path) {
  std::vector<LevelStats> out;
  for (const std::string& line : load::SplitLines(load::ReadFile(path).value_or("")).whole) {
    std::istringstream in(line);
    LevelStats s;
    std::string word;
    while (in >> word) {
      long value = 0;
      if (!(in >> value)) Fail("a stats line does not read: " + line);
      if (word == "level") s.level = value;
      else if (word == "number") s.number = value;
      else if (word == "objects") s.objects = value;
      else if (word == "board") s.board = value;
      else if (word == "sequences") s.sequences = value;
      else if (word == "tweens") s.tweens = value;
      else if (word == "rss_kib") s.rssKiB = value;
      else if (word == "heap_kib") s.heapKiB = value;
    }
    out.push_back(s);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::string runner, workFolder;
  int levels = 500;
  int skipEvery = 10;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    const std::string v = argv[i + 1];
    if (a == "--runner") runner = v;
    else if (a == "--work") workFolder = v;
    else if (a == "--levels") levels = std::stoi(v);
    else if (a == "--skip-every") skipEvery = std::stoi(v);
    else Fail("unknown option " + a);
  }
  Require(!runner.empty() && !workFolder.empty() && levels >= 10, "usage: soak --runner PATH --work DIR [--levels N]");

  const fs::path work = workFolder;
  fs::remove_all(work);
  fs::create_directories(work);
  load::WriteRemoteConfig((work / "remote.json").string());
  const std::string stats = (work / "stats.txt").string();
  const std::string output = (work / "run.log").string();

  const auto start = std::chrono::steady_clock::now();
  int rc = 0;
  {
    load::ChildProcess child({runner, "--data", (work / "data").string(), "--levels", std::to_string(levels),
                              "--skip-every", std::to_string(skipEvery), "--seed", "7", "--quiet", "--stats", stats},
                             {{"TESSARY_REMOTE_CONFIG", (work / "remote.json").string()},
                              {"TESSARY_ADS_LOAD_DELAY", "0.1"}},
                             output);
    rc = child.Wait();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::string log = load::ReadFile(output).value_or("");
  Require(rc == 0, "the runner failed:\n" + log.substr(0, 4000));
  Require(log.find("[error]") == std::string::npos, "the log holds an error:\n" + log.substr(0, 4000));
  Require(log.find("played " + std::to_string(levels) + " levels") != std::string::npos,
          "not every level was played:\n" + log);

  const std::vector<LevelStats> all = ReadStats(stats);
  // One line per level as it starts, and one as the level after the last starts.
  Require(static_cast<int>(all.size()) == levels + 1, "the stats file has " + std::to_string(all.size()) + " lines");
  for (std::size_t i = 1; i < all.size(); ++i) {
    Require(all[i].number == all[i - 1].number + 1, "level " + std::to_string(all[i].level) +
                                                        " is not the one after the last: number " +
                                                        std::to_string(all[i].number));
    if (i >= 2) {
      const LevelStats& a = all[1];
      const LevelStats& b = all[i];
      Require(a.objects == b.objects && a.sequences == b.sequences && a.tweens == b.tweens,
              "at level " + std::to_string(b.level) + ": " + std::to_string(b.objects) + " objects, " +
                  std::to_string(b.sequences) + " sequences, " + std::to_string(b.tweens) + " tweens; at level 2: " +
                  std::to_string(a.objects) + ", " + std::to_string(a.sequences) + ", " + std::to_string(a.tweens));
    }
  }
  const LevelStats& tenth = all[static_cast<std::size_t>(levels / 10)];  // after level N/10
  const LevelStats& last = all.back();
  const double growth = static_cast<double>(last.rssKiB - tenth.rssKiB) / static_cast<double>(tenth.rssKiB);

  std::size_t events = 0;
  long completions = 0;
  const load::Lines lines = load::SplitLines(load::ReadFile((work / "data" / "events.jsonl").string()).value_or(""));
  Require(lines.torn.empty(), "the events file ends in a torn line");
  for (const std::string& line : lines.whole) {
    const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    Require(event.is_object() && event.contains("time") && event.contains("sdk") && event.contains("event") &&
                event["params"].is_object(),
            "a damaged line in the events file: " + line.substr(0, 200));
    ++events;
    if (event["sdk"] == "gameanalytics" && event["params"].value("status", "") == "Complete") ++completions;
  }
  Require(completions == levels, std::to_string(completions) + " completions in the events file");

  std::printf("soak: %d levels (every %dth skipped) in %.1f s; resident memory %.1f MiB after level %d, %.1f MiB "
              "after level %d (%+.2f%%); %ld objects outside the board, %ld sequences, %ld tweens at every level "
              "start; %zu events\n",
              levels, skipEvery, seconds, tenth.rssKiB / 1024.0, levels / 10, last.rssKiB / 1024.0, levels,
              100.0 * growth, all[1].objects, all[1].sequences, all[1].tweens, events);
  std::printf("figures: levels=%d skip_every=%d seconds=%.1f rss_tenth_mib=%.1f tenth=%d rss_end_mib=%.1f "
              "growth=%+.2f%% heap_tenth_kib=%ld heap_end_kib=%ld objects=%ld sequences=%ld tweens=%ld events=%zu\n",
              levels, skipEvery, seconds, tenth.rssKiB / 1024.0, levels / 10, last.rssKiB / 1024.0, 100.0 * growth,
              tenth.heapKiB, last.heapKiB, all[1].objects, all[1].sequences, all[1].tweens, events);
  Require(std::abs(growth) <= 0.05, "resident memory moved by more than 5%");
  return 0;
}
