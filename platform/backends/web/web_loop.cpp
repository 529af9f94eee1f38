#include "platform/backends/web/web_loop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "platform/backends/web/web_glue.h"
#include "platform/backends/web/web_page.h"
#include "platform/core/log.h"
#include "platform/data/prefs.h"
#include "platform/render/screen.h"

namespace platform::web {
namespace {

struct LoopState {
  LoopHooks hooks;
  double lastFrame = 0;  // performance.now() of the previous frame, milliseconds; 0: none
  bool drawn = false;    // the first frame is on the screen
  bool marking = false;
  bool running = false;  // RunHost has been called
};

LoopState& Loop() {
  static LoopState state;
  return state;
}

void Frame() {
  LoopState& loop = Loop();
  const double start = emscripten_get_now();
  // A page in the background gets no frames; coming back is one ordinary step.
  const double elapsed = loop.lastFrame > 0 ? (start - loop.lastFrame) / 1000.0 : 1.0 / 60.0;
  loop.lastFrame = start;
  if (loop.marking) web_mark("tessary-frame-start");
  loop.hooks.frame(static_cast<float>(std::clamp(elapsed, 0.0, 0.25)));
  if (loop.marking) web_measure("tessary-frame", "tessary-frame-start");
  if (!loop.drawn) {
    loop.drawn = true;
    web_page_ready();
    web_mark("tessary-first-frame");
  }
  if (loop.hooks.afterFrame) loop.hooks.afterFrame(start, emscripten_get_now() - start);
}

// The game raised an error nothing caught: it cannot go on, and the page says so.
void Stop(const char* what) {
  Log::Error(std::string("the game stopped: ") + what);
  emscripten_cancel_main_loop();
  ReleaseBack();
  web_page_failed("THE GAME STOPPED. RELOAD THE PAGE TO PLAY ON");
}

void SafeFrame() {
  try {
    Frame();
  } catch (const std::exception& e) {
    Stop(e.what());
  } catch (...) {
    Stop("an unknown error");
  }
}

}  // namespace

void OpenHost(LoopHooks hooks) {
  if (!hooks.frame) throw std::invalid_argument("OpenHost: no frame function");
  Loop().hooks = std::move(hooks);
  OpenPage({
      .resized =
          [](int width, int height, float dpi) {
            Screen::SetSize(width, height, dpi);
            Screen::SetPixelsPerPoint(dpi / 96.0f);  // a CSS pixel is the layout unit
            if (Loop().hooks.resized) Loop().hooks.resized(width, height);
          },
      .hidden =
          [](bool hidden) {
            if (!Loop().running) return;  // no game yet: nothing to pause or keep
            if (Loop().hooks.paused) Loop().hooks.paused(hidden);
            if (hidden) PlayerPrefs::Save();
            Loop().lastFrame = 0;
          },
  });
}

void RunHost() {
  Loop().running = true;
  HoldBack();
  // The browser calls the frame at its display rate.
  emscripten_set_main_loop(SafeFrame, 0, false);
}

void MarkFrames(bool on) { Loop().marking = on; }

}  // namespace platform::web
