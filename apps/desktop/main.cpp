// The desktop front end: the game in a window (SDL2 and OpenGL ES 3), played with the
// mouse, touch, or the keys (arrows and W A S D roll, Escape is Back), with sound.
// One frame function (App::GameEntry::Frame) serves it and the web page alike.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "app/game_entry.h"
#include "apps/desktop/autoplay.h"
#include "levels/player_pref_helper.h"
#include "apps/desktop/screenshot.h"
#include "platform/backends/gl/gl_renderer.h"
#include "platform/backends/sdl/sdl_audio.h"
#include "platform/backends/sdl/sdl_input.h"
#include "platform/backends/sdl/sdl_window.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/font_data.h"
#include "platform/render/render_list.h"
#include "platform/render/screen.h"
#include "platform/sdk/ad_overlay_view.h"

namespace {

struct Options {
  int width = 540;   // window points
  int height = 960;
  bool fresh = false;
  long seed = -1;
  int fps = 60;
  bool vsync = true;
  bool mute = false;
  long frames = -1;          // quit after this many frames; -1: when closed
  std::string screenshot;    // PNG of the last frame, written on quitting
  bool stats = false;
  long autoplay = 0;         // levels to play by itself, then quit; 0: a person plays
};

void Usage() {
  std::puts(
      "usage: tessary_desktop [options]\n"
      "  --size WxH        window size in points (default 540x960)\n"
      "  --fresh           start from a new player (nothing read or written on disk)\n"
      "  --seed S          fix the random draws (level pools, colours, effects)\n"
      "  --fps F           frames per second to aim at (default 60)\n"
      "  --no-vsync        do not wait for the display between frames\n"
      "  --mute            no audio device\n"
      "  --frames N        quit by itself after N frames\n"
      "  --screenshot PNG  on quitting, write the last frame there\n"
      "  --stats           on quitting, print frame timings and memory\n"
#ifdef TESSARY_AUTOPLAY
      "  --autoplay N      play N levels by itself (levelkit's solutions as keys), then quit\n"
#endif
      "Mouse or touch: swipe to roll the block; arrow keys and W A S D roll it too;\n"
      "Escape is Back. Progress is kept in $XDG_DATA_HOME/tessary/prefs.json unless --fresh.");
}

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    auto number = [&](long& out) {
      if (!hasValue) return false;
      char* end = nullptr;
      out = std::strtol(argv[++i], &end, 10);
      return end && *end == '\0';
    };
    long v = 0;
    if (a == "--size" && hasValue) {
      if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2 || o.width < 100 || o.height < 100) return false;
    } else if (a == "--seed" && number(v) && v >= 0) {
      o.seed = v;
    } else if (a == "--fps" && number(v) && v >= 10 && v <= 1000) {
      o.fps = static_cast<int>(v);
    } else if (a == "--frames" && number(v) && v > 0) {
      o.frames = v;
#ifdef TESSARY_AUTOPLAY
    } else if (a == "--autoplay" && number(v) && v > 0) {
      o.autoplay = v;
#endif
    } else if (a == "--screenshot" && hasValue) {
      o.screenshot = argv[++i];
    } else if (a == "--fresh") {
      o.fresh = true;
    } else if (a == "--no-vsync") {
      o.vsync = false;
    } else if (a == "--mute") {
      o.mute = true;
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--help" || a == "-h") {
      Usage();
      std::exit(0);
    } else {
      std::fprintf(stderr, "tessary_desktop: bad argument '%s'\n", a.c_str());
      return false;
    }
  }
  return true;
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Times the backend's Draw (render submission) apart from the rest of the frame, for --stats.
class TimedBackend final : public platform::RenderBackend {
 public:
  explicit TimedBackend(std::shared_ptr<platform::RenderBackend> inner) : _inner(std::move(inner)) {
    _seconds.reserve(1 << 16);
  }
  void Draw(const platform::RenderList& list) override {
    const double before = ThreadCpuSeconds();
    _inner->Draw(list);
    _seconds.push_back(ThreadCpuSeconds() - before);
  }
  const std::vector<double>& seconds() const { return _seconds; }

 private:
  std::shared_ptr<platform::RenderBackend> _inner;
  std::vector<double> _seconds;
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseArgs(argc, argv, options)) {
    Usage();
    return 2;
  }
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches come as fingers, the mouse as the mouse
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | (options.mute ? 0 : SDL_INIT_AUDIO)) != 0) {
    std::fprintf(stderr, "tessary_desktop: %s\n", SDL_GetError());
    return 1;
  }
  std::string error;
  platform::sdl::WindowOptions wo;
  wo.width = options.width;
  wo.height = options.height;
  wo.vsync = options.vsync;
  std::unique_ptr<platform::sdl::Window> window = platform::sdl::Window::Open(wo, error);
  if (!window) {
    std::fprintf(stderr, "tessary_desktop: %s\n", error.c_str());
    SDL_Quit();
    return 1;
  }

  // Audio before the engine: each engine starts with the device output installed.
  std::shared_ptr<platform::sdl::AudioDevice> audio;
  if (!options.mute) {
    audio = platform::sdl::AudioDevice::Open(error);
    if (audio) {
      platform::Audio::SetDeviceOutput(audio);
    } else {
      platform::Log::Warning(error + "; playing without sound");
    }
  }

  glm::ivec2 pixels = window->drawableSize();
  App::GameSettings settings;
  settings.freshPlayer = options.fresh;
  if (options.seed >= 0) settings.seed = static_cast<std::uint32_t>(options.seed);
  settings.screenWidth = pixels.x;
  settings.screenHeight = pixels.y;
  settings.screenDpi = window->dpi();
  int status = 0;
  {
    App::GameEntry entry(settings);
    auto renderer = std::make_shared<platform::gl::GlRenderer>(&platform::BakedFonts());
    if (!renderer->ok()) {
      std::fprintf(stderr, "tessary_desktop: the renderer could not be built (see the log)\n");
      return 1;
    }
    renderer->SetDrawableSize(pixels.x, pixels.y);
    std::shared_ptr<TimedBackend> timed;
    if (options.stats) timed = std::make_shared<TimedBackend>(renderer);
    platform::Render::SetBackend(timed ? std::shared_ptr<platform::RenderBackend>(timed) : renderer);
    platform::sdl::InputBridge input;
    input.SetSizes(window->windowSize(), pixels);

    entry.Start();
    platform::AdOverlayView::Create();
#ifdef TESSARY_AUTOPLAY
    std::unique_ptr<Desktop::AutoPlayer> autoplayer;
    if (options.autoplay > 0) autoplayer = std::make_unique<Desktop::AutoPlayer>(entry);
#endif

    using Clock = std::chrono::steady_clock;
    const auto frameTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / options.fps));
    auto last = Clock::now();
    auto nextFrame = last;
    std::vector<double> cpu;  // seconds of this thread's time per frame: logic and render submission
    cpu.reserve(1 << 16);
    bool running = true, paused = false;
    long frame = 0;
    std::vector<std::uint8_t> shot;
    int shotW = 0, shotH = 0;
    while (running) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
          running = false;
        } else if (e.type == SDL_WINDOWEVENT) {
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            pixels = window->drawableSize();
            platform::Screen::SetSize(pixels.x, pixels.y, window->dpi());
            renderer->SetDrawableSize(pixels.x, pixels.y);
            input.SetSizes(window->windowSize(), pixels);
          } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !paused) {
            paused = true;
            entry.SetPaused(true);
          } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && paused) {
            paused = false;
            entry.SetPaused(false);
          }
        } else {
          input.Handle(e, platform::Input::Feed());
        }
      }
      const auto now = Clock::now();
      const float dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
      last = now;
#ifdef TESSARY_AUTOPLAY
      if (autoplayer) autoplayer->Update();
#endif
      const double before = ThreadCpuSeconds();
      entry.Frame(dt);
      cpu.push_back(ThreadCpuSeconds() - before);
      ++frame;
      bool lastFrame = !running || (options.frames > 0 && frame >= options.frames);
#ifdef TESSARY_AUTOPLAY
      lastFrame = lastFrame || (autoplayer && autoplayer->levelsCompleted() >= options.autoplay);
#endif
      if (lastFrame && !options.screenshot.empty()) window->ReadPixels(shot, shotW, shotH);
      window->Present();
      if (frame == 1 && options.stats) {
        const auto wall = std::chrono::system_clock::now().time_since_epoch();
        std::printf("first frame presented at %.3f s (unix)\n", std::chrono::duration<double>(wall).count());
        std::fflush(stdout);
      }
      if (lastFrame) running = false;
      // Aim at the frame rate without spinning: sleep until the next frame is due.
      nextFrame += frameTime;
      const auto after = Clock::now();
      if (nextFrame > after) {
        SDL_Delay(static_cast<Uint32>(std::chrono::duration_cast<std::chrono::milliseconds>(nextFrame - after).count()));
      } else if (after - nextFrame > frameTime * 4) {
        nextFrame = after;  // far behind (a stall): start counting afresh
      }
    }
    if (!options.screenshot.empty()) {
      if (Desktop::WritePng(options.screenshot, shot, shotW, shotH)) {
        std::printf("screenshot %s (%d x %d)\n", options.screenshot.c_str(), shotW, shotH);
      } else {
        std::fprintf(stderr, "tessary_desktop: could not write %s\n", options.screenshot.c_str());
        status = 1;
      }
    }
    if (options.stats) {
      std::printf("frames %ld, level reached %d\n", frame, Data::PlayerPrefHelper::GetCurrentLevel());
      std::printf("cpu per frame (logic + render submission): median %.3f ms, p95 %.3f ms\n",
                  Percentile(cpu, 0.5) * 1e3, Percentile(cpu, 0.95) * 1e3);
      std::printf("  of which render submission (the GL renderer's Draw): median %.3f ms, p95 %.3f ms\n",
                  Percentile(timed->seconds(), 0.5) * 1e3, Percentile(timed->seconds(), 0.95) * 1e3);
      std::printf("resident memory %ld KiB, draw calls last frame %d\n", ResidentKiB(), renderer->drawCalls());
    }
    if (!entry.Shutdown()) {
      std::fprintf(stderr, "tessary_desktop: progress could not be saved\n");
      status = 1;
    }
    platform::Render::SetBackend(nullptr);  // GL objects go while the context lives
  }
  platform::Audio::SetDeviceOutput(nullptr);
  audio.reset();
  window.reset();
  SDL_Quit();
  return status;
}
