/*
 * Opens an SDL window with an OpenGL ES context, shows a first plain colour in it, and then
 * answers for its sizes, density, presenting and pixel read-back. Open does its work in a fixed
 * order: attributes, window, context, swap interval, a short wait for exposure, first swap. The
 * Window owns both SDL handles, and the GL calls here act on whichever context is current, which
 * Open makes its own.
 */
#include "platform/backends/sdl/sdl_window.h"

#include <algorithm>

#include <SDL2/SDL.h>

#include "platform/backends/gl/gl.h"

namespace platform::sdl {
namespace {

// SDL reads these attributes when it creates the window and the context, so they have to be set
// before either.
void AskForContext(int samples) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& o, std::string& error) {
  std::unique_ptr<Window> w(new Window());
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
  // Multisampling where the driver offers it, else without.
  for (int samples : {o.multisample, 0}) {
    // A window's pixel format is fixed when it is created, so the second try sets the attributes
    // again and makes a new window rather than only a new context.
    AskForContext(samples);
    w->_window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                  flags);
    if (w->_window) w->_context = SDL_GL_CreateContext(w->_window);
    if (w->_context) break;
    if (w->_window) SDL_DestroyWindow(w->_window);
    w->_window = nullptr;
    // With o.multisample at 0 the list is {0, 0}; stopping here avoids repeating the same failed
    // try.
    if (samples == 0) break;
  }
  if (!w->_context) {
    error = std::string("no OpenGL ES 3.0 window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->_window, w->_context);
  // True only if vsync was asked for and the driver accepted the interval, so vsync() tells what
  // is in force rather than what was requested.
  w->_vsync = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!o.vsync) SDL_GL_SetSwapInterval(0);
  // Shown at once, while the renderer and the game are still being built: drawn when the
  // window is first exposed (a frame swapped before that is lost), within a fifth of a
  // second. The events stay queued for the host.
  const Uint32 until = SDL_GetTicks() + 200;
  for (bool exposed = false; !exposed && SDL_GetTicks() < until;) {
    SDL_PumpEvents();
    SDL_Event events[16];
    // Peeking copies the window events and leaves them in the queue, where the host's own loop
    // still finds them.
    const int n = SDL_PeepEvents(events, 16, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < n; ++i) exposed = exposed || events[i].window.event == SDL_WINDOWEVENT_EXPOSED;
    if (!exposed) SDL_Delay(2);
  }
  glClearColor(o.firstColor.r, o.firstColor.g, o.firstColor.b, o.firstColor.a);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(w->_window);
  return w;
}

// The context goes before the window it was made for. Either may be null, since Open also drops a
// Window whose creation failed.
Window::~Window() {
  if (_context) SDL_GL_DeleteContext(_context);
  if (_window) SDL_DestroyWindow(_window);
}

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(_window, &w, &h);
  return {w, h};
}

glm::ivec2 Window::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(_window, &w, &h);
  return {w, h};
}

float Window::dpi() const {
  float ddpi = 0, hdpi = 0, vdpi = 0;
  const int display = SDL_GetWindowDisplayIndex(_window);
  // A display that can't be found or won't tell its density gives 0, the value for unknown.
  if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, &hdpi, &vdpi) != 0) return 0.0f;
  // SDL reports points per inch; drawable pixels may be denser.
  const glm::ivec2 points = windowSize(), pixels = drawableSize();
  // For example, 1080 pixels across 540 points is a density of 2, so 96 points per inch become 192
  // pixels per inch.
  const float density = points.x > 0 ? static_cast<float>(pixels.x) / static_cast<float>(points.x) : 1.0f;
  return ddpi * density;
}

void Window::Present() { SDL_GL_SwapWindow(_window); }

// Has to run before Present, as the back buffer's content is undefined after a swap. With an empty
// drawable it returns false, having set width and height but left `rgba` as it was.
bool Window::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
  const glm::ivec2 size = drawableSize();
  width = size.x;
  height = size.y;
  if (width <= 0 || height <= 0) return false;
  std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  // Alignment 1 means no padding between rows, which the row length of width * 4 below counts on.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  rgba.resize(bottomUp.size());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    // GL's first row is the bottom one, so rows are copied in reverse: with height 3, output row 0
    // takes row 2 and output row 2 takes row 0.
    std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * row), row,
                rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
  }
  return glGetError() == GL_NO_ERROR;
}

}  // namespace platform::sdl
