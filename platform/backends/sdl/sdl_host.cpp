/*
 * Runs the main loop of a windowed program and measures the processor time of its frames. Each
 * turn handles the pending events, calls the frame hook with a capped time step, presents the
 * window and sleeps until the next frame is due. TimedBackend wraps another render backend and
 * times its Draw calls with the same clock.
 */
#include "platform/backends/sdl/sdl_host.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include <SDL2/SDL.h>

#include "platform/backends/sdl/sdl_window.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"

namespace platform::sdl {

// Counts only time this thread spends on a processor, so sleeping or waiting adds nothing.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

HostLoop::HostLoop(Window& window, Options options, Hooks hooks)
    : _window(window), _options(options), _hooks(std::move(hooks)) {
  if (!_hooks.frame) throw std::invalid_argument("HostLoop: no frame function");
  // At least one frame a second, which also keeps Run from dividing by zero.
  _options.fps = std::max(1, _options.fps);
  measure();
  _cpu.reserve(1 << 16);
}

void HostLoop::measure() {
  const glm::ivec2 points = _window.windowSize(), pixels = _window.drawableSize();
  _input.SetSizes(points, pixels);
  // A window point is the layout unit, as a dp is on a phone.
  Screen::SetPixelsPerPoint(points.x > 0 ? static_cast<float>(pixels.x) / static_cast<float>(points.x) : 1.0f);
}

bool HostLoop::pump() {
  bool running = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      running = false;
    } else if (e.type == SDL_WINDOWEVENT) {
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        const glm::ivec2 pixels = _window.drawableSize();
        Screen::SetSize(pixels.x, pixels.y, _window.dpi());
        measure();
        // Called after the screen and input sizes are updated, so the hook sees the new ones.
        if (_hooks.resized) _hooks.resized(pixels);
      } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !_paused) {
        _paused = true;
        if (_hooks.paused) _hooks.paused(true);
      } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && _paused) {
        _paused = false;
        if (_hooks.paused) _hooks.paused(false);
      }
    } else {
      // Every event other than quit and window events goes to the input translation.
      _input.Handle(e, Input::Feed());
    }
  }
  return running;
}

long HostLoop::Run() {
  using Clock = std::chrono::steady_clock;
  const auto frameTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / _options.fps));
  auto last = Clock::now();
  auto nextFrame = last;
  long frame = 0;
  for (bool running = true; running;) {
    running = pump();
    const auto now = Clock::now();
    // The cap keeps a long stall from reaching the frame function as one huge step.
    const float dt = std::min(_options.maxStep, std::chrono::duration<float>(now - last).count());
    last = now;
    if (_hooks.beforeFrame) _hooks.beforeFrame();
    const double before = ThreadCpuSeconds();
    _hooks.frame(dt);
    _cpu.push_back(ThreadCpuSeconds() - before);
    ++frame;
    // Decided before presenting, so lastFrameDrawn runs while the finished picture is not yet
    // presented. A quit event still gets this one full frame.
    const bool lastFrame = !running || (_options.maxFrames > 0 && frame >= _options.maxFrames) ||
                           (_hooks.finished && _hooks.finished());
    if (lastFrame && _hooks.lastFrameDrawn) _hooks.lastFrameDrawn();
    _window.Present();
    if (frame == 1 && _hooks.firstFramePresented) _hooks.firstFramePresented();
    if (lastFrame) break;
    // Aim at the frame rate without spinning: sleep until the next frame is due.
    nextFrame += frameTime;
    const auto after = Clock::now();
    if (nextFrame > after) {
      // At 60 frames a second a turn that took 5 ms sleeps 11 ms, the fraction cut off. nextFrame
      // advances by the exact frame time, so such rounding does not add up.
      SDL_Delay(static_cast<Uint32>(std::chrono::duration_cast<std::chrono::milliseconds>(nextFrame - after).count()));
    } else if (after - nextFrame > frameTime * 4) {
      nextFrame = after;  // far behind (a stall): start counting afresh
    }
  }
  return frame;
}

TimedBackend::TimedBackend(std::shared_ptr<RenderBackend> inner) : _inner(std::move(inner)) {
  // Room for 65536 entries, about 18 minutes at 60 draws a second, before the list has to grow.
  _seconds.reserve(1 << 16);
}

void TimedBackend::Draw(const RenderList& list) {
  const double before = ThreadCpuSeconds();
  _inner->Draw(list);
  _seconds.push_back(ThreadCpuSeconds() - before);
}

}  // namespace platform::sdl
