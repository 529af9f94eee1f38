// SDL's mouse, touch and key events into the engine's input feed. SDL gives window
// points with y down (touches as fractions of the window); the feed wants screen
// pixels with y up, the drawable's pixels.
#pragma once

#include <cstdint>
#include <map>

#include <glm/glm.hpp>

union SDL_Event;

namespace platform {
class InputFeed;
}

namespace platform::sdl {

class InputBridge {
 public:
  // The window's size in points and its drawable's in pixels (on start and resize).
  void SetSizes(glm::ivec2 windowPoints, glm::ivec2 drawablePixels);
  // Queues what the event means for the game; false when it means nothing to it.
  bool Handle(const SDL_Event& event, InputFeed& feed);

 private:
  glm::vec2 FromPoints(int x, int y) const;
  int FingerId(std::int64_t sdlFinger, bool begin);

  glm::vec2 _points{1.0f}, _pixels{1.0f};
  std::map<std::int64_t, int> _fingers;  // SDL's finger ids to small ones, while down
};

}  // namespace platform::sdl
