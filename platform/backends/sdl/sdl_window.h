// The desktop window: SDL2 with an OpenGL ES 3.0 context, resizable, high-density
// aware. Sizes come in two units: window points (what the desktop lays out) and
// drawable pixels (what GL draws; larger on a high-density screen).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

struct SDL_Window;

namespace platform::sdl {

struct WindowOptions {
  std::string title = "Tessary";
  int width = 540;   // points
  int height = 960;  // points
  int multisample = 4;  // samples for smooth edges; 0: none (used when asked ones fail)
  bool vsync = true;
  // What the window shows from the moment it opens until the first frame is drawn.
  glm::vec4 firstColor{0.0f, 0.0f, 0.0f, 1.0f};
};

class Window {
 public:
  // Opens the window and makes its GL context current; none, with `error` said, on failure.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  glm::ivec2 drawableSize() const;  // pixels
  glm::ivec2 windowSize() const;    // points
  // Dots per inch of the display the window is on (drawable pixels per inch); 0 unknown.
  float dpi() const;
  // Presents the frame drawn since the last call.
  void Present();
  // Reads what has been drawn but not presented yet, rows from the top, RGBA.
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
  bool vsync() const { return _vsync; }
  SDL_Window* handle() const { return _window; }

 private:
  Window() = default;
  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  bool _vsync = false;
};

}  // namespace platform::sdl
