// The game's frame with the render list extracted each frame (as a window does) but
// nothing drawn: CPU time and heap allocations per frame while a level sits idle and
// while levels are played (levelkit's solutions pressed as keys, as the desktop's
// --autoplay does). --where lists the call stacks that allocate in the measured
// frames, to find what a steady frame should not be doing.
//   frame_bench [--idle N] [--play LEVELS] [--where] [--seed S]
#include <cxxabi.h>
#include <execinfo.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/game_entry.h"
#include "apps/desktop/autoplay.h"
#include "gameplay/game_controller.h"
#include "platform/core/log.h"
#include "platform/render/render_list.h"

namespace {

// The counting hook: every operator new of the process goes through here.
std::atomic<long> gAllocations{0};
bool gRecording = false;  // --where, inside a measured frame
constexpr int kDepth = 20;
// Key of the map that counts allocations by call stack. Only the first `depth` entries take part
// in the comparison, so two allocations reached by the same path fall on one key and add to one
// count.
struct Stack {
  void* frames[kDepth];
  int depth;
  bool operator<(const Stack& o) const {
    if (depth != o.depth) return depth < o.depth;
    return std::memcmp(frames, o.frames, sizeof(void*) * static_cast<std::size_t>(depth)) < 0;
  }
};
// Stays null unless --where is given; then it points at a map local to main.
std::map<Stack, long>* gStacks = nullptr;

// Runs inside every operator new below. The map insertion allocates and so re-enters this
// function: the nested call still adds to gAllocations, but finds gRecording false and returns,
// which stops the recursion.
void Record() {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (!gRecording || !gStacks) return;
  gRecording = false;  // the map allocates too
  Stack s{};
  s.depth = backtrace(s.frames, kDepth);
  ++(*gStacks)[s];
  gRecording = true;
}

// CPU time of the calling thread only: time spent waiting, or work done on other threads, does not
// show in it.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Draws nothing: the render step still extracts the list for it.
class NullBackend final : public platform::RenderBackend {
 public:
  void Draw(const platform::RenderList&) override {}
};

struct Sample {
  std::vector<double> cpu;
  std::vector<long> allocations;
};

// Takes a copy, so the caller's samples keep their frame order. With an even count it picks the
// upper of the two middle values: 1, 2, 3, 4 gives v[2] = 3.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Sorting a copy gives the median and the maximum by position. Counts of 0, 0, 3, 1 print median
// 1, max 3, 4 in all and 2 frames allocated; an empty sample prints zeros.
void Report(const char* what, const Sample& s) {
  std::vector<long> a = s.allocations;
  std::sort(a.begin(), a.end());
  long total = 0, frames = 0;
  for (long n : a) {
    total += n;
    frames += n > 0;
  }
  const std::size_t n = a.size();
  std::printf("%s: %zu frames, cpu median %.4f ms; allocations per frame median %ld, max %ld, %ld in all, %ld frames allocated\n",
              what, n, Median(s.cpu) * 1e3, n ? a[n / 2] : 0, n ? a.back() : 0, total, frames);
}

std::string Symbol(void* address) {
  // The returned array and its strings are a single malloc block, so the text is copied out and
  // one free releases it all.
  char** names = backtrace_symbols(&address, 1);
  std::string line = names ? names[0] : "?";
  std::free(names);
  // "binary(mangled+0x12) [0x...]": demangle the part in brackets.
  const auto open = line.find('('), plus = line.find('+', open == std::string::npos ? 0 : open);
  if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
    // For "frame_bench(_Znwm+0x1c)", open is 11 and plus is 17, so 5 characters from 12 give
    // "_Znwm". A name that does not demangle, such as a C function's, leaves the line as it was.
    const std::string mangled = line.substr(open + 1, plus - open - 1);
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    if (status == 0 && plain) {
      line = plain;
      std::free(plain);
    }
  }
  return line.substr(0, 160);
}

// `frames` must be the number of frames recorded over, as each count is divided by it. The busiest
// stacks come first, 25 at most.
void PrintStacks(long frames) {
  std::vector<std::pair<long, Stack>> sorted;
  for (const auto& [stack, count] : *gStacks) sorted.emplace_back(count, stack);
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (std::size_t i = 0; i < sorted.size() && i < 25; ++i) {
    std::printf("\n%.2f a frame (%ld):\n", static_cast<double>(sorted[i].first) / static_cast<double>(frames),
                sorted[i].first);
    const Stack& s = sorted[i].second;
    int shown = 0;
    // Entries 0 and 1 are Record and operator new when neither is inlined, so the listing starts
    // at their caller.
    for (int k = 2; k < s.depth && shown < 6; ++k) {
      const std::string name = Symbol(s.frames[k]);
      // rfind at position 0 is a starts-with test. Library frames are passed over without using up
      // the six shown, so the lines printed lead to the code that asked for the memory.
      if (name.rfind("std::", 0) == 0 || name.rfind("void std::", 0) == 0 || name.rfind("__gnu_cxx", 0) == 0) continue;
      std::printf("    %s\n", name.c_str());
      ++shown;
    }
  }
}

}  // namespace

void* operator new(std::size_t size) {
  Record();
  // malloc keeps the hook from calling itself. A request for 0 bytes becomes 1, so a null result
  // can only mean failure.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  Record();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Every form of delete must release with free, since both forms of new above take their memory
// from malloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
  long idle = 600, play = 5, seed = 1;
  bool where = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--idle" && i + 1 < argc) {
      idle = std::atol(argv[++i]);
    } else if (a == "--play" && i + 1 < argc) {
      play = std::atol(argv[++i]);
    } else if (a == "--seed" && i + 1 < argc) {
      seed = std::atol(argv[++i]);
    } else if (a == "--where") {
      where = true;
    } else {
      std::fprintf(stderr, "usage: frame_bench [--idle N] [--play LEVELS] [--where] [--seed S]\n");
      return 2;
    }
  }
  // The last argument 0 keeps a value already set in the environment.
  setenv("TESSARY_ASSETS", TESSARY_ASSETS_DIR, 0);
  platform::Log::SetMinLevel(platform::LogLevel::Warning);
  std::map<Stack, long> stacks;
  if (where) gStacks = &stacks;

  App::GameSettings settings;
  settings.freshPlayer = true;
  settings.seed = static_cast<std::uint32_t>(seed);
  settings.screenWidth = 540;
  settings.screenHeight = 960;
  int status = 0;
  {
    App::GameEntry entry(settings);
    platform::Render::SetBackend(std::make_shared<NullBackend>());
    entry.Start();
    constexpr float kStep = 1.0f / 60.0f;
    // Runs one frame; a null sample means warm-up, neither stored nor recorded. Stacks are
    // recorded only around entry.Frame, so the bookkeeping here stays out of them.
    auto frame = [&](Sample* into) {
      const long before = gAllocations.load(std::memory_order_relaxed);
      const double cpu = ThreadCpuSeconds();
      gRecording = into && where;
      entry.Frame(kStep);
      gRecording = false;
      const double spent = ThreadCpuSeconds() - cpu;
      if (into) {
        into->cpu.push_back(spent);
        into->allocations.push_back(gAllocations.load(std::memory_order_relaxed) - before);
      }
    };
    auto running = [&] {
      const Gameplay::GameController* game = entry.FindController();
      return game && game->State() == Gameplay::GameController::GameState::Running && !game->IsBoardCompleted();
    };
    // Waits at most 1800 frames, 30 seconds of game time at this step.
    for (int i = 0; i < 60 * 30 && !running(); ++i) frame(nullptr);
    if (!running()) {
      std::fprintf(stderr, "frame_bench: the first level never became playable\n");
      return 1;
    }
    for (int i = 0; i < 120; ++i) frame(nullptr);  // past the level's opening
    long measured = 0;
    Sample still;
    // Reserved up front because cpu.push_back runs before the allocation count is read: a vector
    // growing there would be charged to the frame.
    still.cpu.reserve(static_cast<std::size_t>(idle));
    still.allocations.reserve(static_cast<std::size_t>(idle));
    for (long i = 0; i < idle; ++i) frame(&still);
    measured += idle;
    Report("idle level", still);

    if (play > 0) {
      Desktop::AutoPlayer player(entry);
      Sample played;
      played.cpu.reserve(1 << 16);
      played.allocations.reserve(1 << 16);
      // Stops after 36000 frames, ten minutes of game time, which fits in the 65536 entries
      // reserved.
      for (long i = 0; i < 60L * 60 * 10 && player.levelsCompleted() < play; ++i) {
        // Called outside the measured span, so the player's own work and allocations are not
        // counted.
        player.Update();
        frame(&played);
      }
      measured += static_cast<long>(played.cpu.size());
      if (player.levelsCompleted() < play) {
        std::fprintf(stderr, "frame_bench: %d of %ld levels completed\n", player.levelsCompleted(), play);
        status = 1;
      }
      Report("playing", played);
    }
    // The divisor covers idle and played frames together, as the stacks of both went into one map.
    if (where) PrintStacks(measured);
    entry.Shutdown();
    platform::Render::SetBackend(nullptr);
  }
  return status;
}
