// The desktop's host loop: one loop that pumps the window's events (input into the
// engine's feed, resizes into the screen's metrics, a window point counting as the
// layout unit, minimising into a pause, closing into a quit), paces the frames to a rate without spinning, and calls the game's one
// frame function each time round. The front end only says what a frame is.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/backends/sdl/sdl_input.h"
#include "platform/render/render_list.h"

namespace platform::sdl {

class Window;

// Seconds of CPU time this thread has used.
double ThreadCpuSeconds();

class HostLoop {
 public:
  struct Options {
    int fps = 60;          // the rate aimed at
    long maxFrames = -1;   // end after this many frames; -1: when the window closes
    float maxStep = 0.1f;  // the longest step a frame is given, seconds (after a stall)
  };
  struct Hooks {
    std::function<void(float seconds)> frame;         // the game's frame; required
    std::function<void()> beforeFrame;                // each time round, before the frame (not timed)
    std::function<void(bool paused)> paused;          // minimised (true) or back (false)
    std::function<void(glm::ivec2 pixels)> resized;   // the drawable's new size
    std::function<bool()> finished;                   // true: the frame just run is the last
    std::function<void()> lastFrameDrawn;             // the last frame, drawn but not presented yet
    std::function<void()> firstFramePresented;
  };

  HostLoop(Window& window, Options options, Hooks hooks);

  // Runs until the window is closed (or the process is asked to quit), maxFrames have
  // run, or `finished` says so. Returns the number of frames run.
  long Run();

  // Seconds of this thread's CPU time each frame function took, in order.
  const std::vector<double>& frameCpuSeconds() const { return _cpu; }

 private:
  bool pump();     // false once a quit has come
  void measure();  // the window's points and pixels into the input bridge and the screen

  Window& _window;
  Options _options;
  Hooks _hooks;
  InputBridge _input;
  bool _paused = false;
  std::vector<double> _cpu;
};

// A render backend that times its inner one's Draw in thread CPU time (--stats).
class TimedBackend final : public RenderBackend {
 public:
  explicit TimedBackend(std::shared_ptr<RenderBackend> inner);
  void Draw(const RenderList& list) override;
  const std::vector<double>& seconds() const { return _seconds; }

 private:
  std::shared_ptr<RenderBackend> _inner;
  std::vector<double> _seconds;
};

}  // namespace platform::sdl
