// The desktop front end: the game in a window (SDL2 and OpenGL ES 3), played with the
// mouse, touch, or the keys (arrows and W A S D roll, Escape is Back), with sound.
// One frame function (App::GameEntry::Frame) serves it and the web page alike.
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
#include "app/game_scenes.h"
#include "apps/desktop/autoplay.h"
#include "levels/player_pref_helper.h"
#include "apps/desktop/screenshot.h"
#include "platform/backends/gl/gl_renderer.h"
#include "platform/backends/sdl/sdl_audio.h"
#include "platform/backends/sdl/sdl_host.h"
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
  // Negative leaves the draws unseeded; 0 is a seed like the others.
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

// Fills the options over their defaults; a repeated option takes its last value. A value that is
// refused makes its branch fail, and the chain runs on to the last else: "--fps 5" is read as a
// number, misses the range 10 to 1000 and is reported as a bad '--fps'.
bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    // Takes the next argument and moves the loop past it. The whole argument must be a number:
    // "60" passes, while "60x" stops at the x and is refused.
    auto number = [&](long& out) {
      if (!hasValue) return false;
      char* end = nullptr;
      out = std::strtol(argv[++i], &end, 10);
      return end && *end == '\0';
    };
    long v = 0;
    if (a == "--size" && hasValue) {
      // Both numbers must be read and be at least 100: "800x600" passes, "800" yields one number
      // and fails.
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
      // Leaving here is possible because main parses the arguments before it starts SDL or opens
      // anything.
      std::exit(0);
    } else {
      std::fprintf(stderr, "tessary_desktop: bad argument '%s'\n", a.c_str());
      return false;
    }
  }
  return true;
}

// The second field of statm counts resident pages: with 4096-byte pages, 2560 of them give 10240
// KiB. Where the file cannot be read the count stays 0, and so does the result.
long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Takes a copy because it sorts. The rank p, from 0 to 1, is rounded down to an existing sample,
// without interpolation: for 10 values, 0.95 gives 8.55 and so index 8, the ninth smallest.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

}  // namespace

// Brings things up in the order window, audio, game, renderer, and takes the window and SDL down
// last. The exit status is 2 for bad arguments and 1 for a failed start, an unwritten screenshot
// or unsaved progress.
int main(int argc, char** argv) {
  Options options;
  if (!ParseArgs(argc, argv, options)) {
    Usage();
    return 2;
  }
  // High-DPI drawing stays enabled, so the drawable can have more pixels than the window has
  // points.
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches come as fingers, the mouse as the mouse
  // With --mute the audio subsystem is left out altogether, and no device is opened further down.
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | (options.mute ? 0 : SDL_INIT_AUDIO)) != 0) {
    std::fprintf(stderr, "tessary_desktop: %s\n", SDL_GetError());
    return 1;
  }
  std::string error;
  platform::sdl::WindowOptions wo;
  wo.width = options.width;
  wo.height = options.height;
  wo.vsync = options.vsync;
  wo.firstColor = App::kStartColor;
  std::unique_ptr<platform::sdl::Window> window = platform::sdl::Window::Open(wo, error);
  if (!window) {
    std::fprintf(stderr, "tessary_desktop: %s\n", error.c_str());
    SDL_Quit();
    return 1;
  }

  // Audio before the engine: each engine starts with the device output installed.
  std::shared_ptr<platform::sdl::AudioDevice> audio;
  if (!options.mute) {
    // Sound is optional: without a device the game goes on, and the exit status is not affected.
    audio = platform::sdl::AudioDevice::Open(error);
    if (audio) {
      platform::Audio::SetDeviceOutput(audio);
    } else {
      platform::Log::Warning(error + "; playing without sound");
    }
  }

  // The game's screen is measured in drawable pixels, not window points: a 540 x 960 window on a
  // display with scale 2 has 1080 x 1920.
  glm::ivec2 pixels = window->drawableSize();
  App::GameSettings settings;
  settings.freshPlayer = options.fresh;
  // A seed left at -1 keeps the setting empty. Only the low 32 bits count, so where long has 64
  // bits, 4294967297 plays as 1.
  if (options.seed >= 0) settings.seed = static_cast<std::uint32_t>(options.seed);
  settings.screenWidth = pixels.x;
  settings.screenHeight = pixels.y;
  settings.screenDpi = window->dpi();
  int status = 0;
  {
    // The enclosing block makes the entry, the renderer and the loop end before the window is
    // closed and SDL quits.
    App::GameEntry entry(settings);
    auto renderer = std::make_shared<platform::gl::GlRenderer>(&platform::BakedFonts());
    if (!renderer->ok()) {
      std::fprintf(stderr, "tessary_desktop: the renderer could not be built (see the log)\n");
      return 1;
    }
    renderer->SetDrawableSize(pixels.x, pixels.y);
    std::shared_ptr<platform::sdl::TimedBackend> timed;
    // The timed backend wraps the renderer and stands in for it, so that each draw can be
    // measured. It exists only with --stats, the same condition under which its times are read
    // below. The renderer's own pointer is still needed for resizing and the draw call count.
    if (options.stats) timed = std::make_shared<platform::sdl::TimedBackend>(renderer);
    platform::Render::SetBackend(timed ? std::shared_ptr<platform::RenderBackend>(timed) : renderer);

    entry.Start();
    platform::AdOverlayView::Create();
#ifdef TESSARY_AUTOPLAY
    std::unique_ptr<Desktop::AutoPlayer> autoplayer;
    // Declared after the entry, so it is destroyed first and can take its handler off a controller
    // that still exists.
    if (options.autoplay > 0) autoplayer = std::make_unique<Desktop::AutoPlayer>(entry);
#endif

    std::vector<std::uint8_t> shot;
    int shotW = 0, shotH = 0;
    platform::sdl::HostLoop::Hooks hooks;
    // The hooks hold references to locals of this block. The loop that owns them is declared after
    // those locals and is therefore destroyed before them.
    hooks.frame = [&entry](float seconds) { entry.Frame(seconds); };
    hooks.paused = [&entry](bool paused) { entry.SetPaused(paused); };
    hooks.resized = [&renderer](glm::ivec2 pixels) { renderer->SetDrawableSize(pixels.x, pixels.y); };
    // The pixels are copied while the loop has the last frame drawn, and encoded only after the
    // loop has ended. Without --screenshot the hook stays unset and nothing is read back.
    if (!options.screenshot.empty()) hooks.lastFrameDrawn = [&] { window->ReadPixels(shot, shotW, shotH); };
    if (options.stats) {
      hooks.firstFramePresented = [] {
        // The system clock is used so that the printed time can be set against a launch time noted
        // outside the process. The flush brings the line out at once even when the output is a
        // pipe.
        const auto wall = std::chrono::system_clock::now().time_since_epoch();
        std::printf("first frame presented at %.3f s (unix)\n", std::chrono::duration<double>(wall).count());
        std::fflush(stdout);
      };
    }
#ifdef TESSARY_AUTOPLAY
    if (autoplayer) {
      // The key is fed before the frame that is to read it.
      hooks.beforeFrame = [&autoplayer] { autoplayer->Update(); };
      hooks.finished = [&] { return autoplayer->levelsCompleted() >= options.autoplay; };
    }
#endif
    // A frame limit of -1 sets no limit; the loop then runs until the window is closed or the
    // finished hook says so.
    platform::sdl::HostLoop loop(*window, {.fps = options.fps, .maxFrames = options.frames}, std::move(hooks));
    const long frame = loop.Run();
    // A reference into the loop, which must stay in scope until the statistics are printed.
    const std::vector<double>& cpu = loop.frameCpuSeconds();
    if (!options.screenshot.empty()) {
      // A failed write changes only the exit status; the run goes on to save the player's
      // progress.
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
    // The entry's destructor would shut down as well but drop the answer. Called here, a failed
    // save reaches the exit status, and the destructor does not repeat it.
    if (!entry.Shutdown()) {
      std::fprintf(stderr, "tessary_desktop: progress could not be saved\n");
      status = 1;
    }
    platform::Render::SetBackend(nullptr);  // GL objects go while the context lives
  }
  // The engine's audio lets go of the device first, then this last local share is dropped, and SDL
  // quits only after the device and the window.
  platform::Audio::SetDeviceOutput(nullptr);
  audio.reset();
  window.reset();
  SDL_Quit();
  return status;
}
