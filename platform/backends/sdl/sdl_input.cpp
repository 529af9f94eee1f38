/*
 * Turns SDL events, one at a time, into calls on the input feed. Handle picks the case by event
 * type, brings positions into drawable pixels with y up, and returns false whenever it has queued
 * nothing. The conversion rests on the sizes last given to SetSizes, and touches also on the
 * finger map, which lives from a finger's down to its up, so events must be handled in the order
 * they came.
 */
#include "platform/backends/sdl/sdl_input.h"

#include <SDL2/SDL.h>

#include "platform/input/input.h"

namespace platform::sdl {
namespace {

// Leaves `key` untouched and returns false for a key not listed, which makes Handle drop the
// event.
bool KeyOf(SDL_Keycode code, Key& key) {
  switch (code) {
    case SDLK_ESCAPE: key = Key::Escape; return true;
    case SDLK_AC_BACK: key = Key::Escape; return true;  // a phone's Back, where SDL has one
    case SDLK_UP: key = Key::Up; return true;
    case SDLK_DOWN: key = Key::Down; return true;
    case SDLK_LEFT: key = Key::Left; return true;
    case SDLK_RIGHT: key = Key::Right; return true;
    case SDLK_w: key = Key::W; return true;
    case SDLK_a: key = Key::A; return true;
    case SDLK_s: key = Key::S; return true;
    case SDLK_d: key = Key::D; return true;
    case SDLK_z: key = Key::Z; return true;
    case SDLK_BACKSPACE: key = Key::Backspace; return true;
    default: return false;
  }
}

// The middle button and any side buttons all become 2.
int Button(Uint8 sdl) { return sdl == SDL_BUTTON_LEFT ? 0 : sdl == SDL_BUTTON_RIGHT ? 1 : 2; }

}  // namespace

// Both sizes are held to at least 1, so FromPoints never divides by zero when a size comes as 0.
void InputBridge::SetSizes(glm::ivec2 points, glm::ivec2 pixels) {
  _points = glm::max(glm::vec2(points), glm::vec2(1.0f));
  _pixels = glm::max(glm::vec2(pixels), glm::vec2(1.0f));
}

// With 540x960 points over 1080x1920 pixels the scale is 2, so point (100, 200) becomes (200, 1920
// - 400) = (200, 1520).
glm::vec2 InputBridge::FromPoints(int x, int y) const {
  const glm::vec2 scale = _pixels / _points;
  return {static_cast<float>(x) * scale.x, _pixels.y - static_cast<float>(y) * scale.y};
}

// Only a finger's down may add an entry; a motion or up for an unknown finger gets -1, and Handle
// ignores it.
int InputBridge::FingerId(std::int64_t sdlFinger, bool begin) {
  auto it = _fingers.find(sdlFinger);
  if (it != _fingers.end()) return it->second;
  if (!begin) return -1;
  auto used = [&](int v) {
    for (const auto& entry : _fingers) {
      if (entry.second == v) return true;
    }
    return false;
  };
  // With 0 and 1 down, lifting 0 frees it: the next finger gets 0 while the other keeps 1.
  int id = 0;  // the smallest not in use
  while (used(id)) ++id;
  _fingers[sdlFinger] = id;
  return id;
}

bool InputBridge::Handle(const SDL_Event& e, InputFeed& feed) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;  // the touch itself comes as a finger
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        feed.MouseDown(FromPoints(e.button.x, e.button.y), Button(e.button.button));
      } else {
        feed.MouseUp(FromPoints(e.button.x, e.button.y), Button(e.button.button));
      }
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      feed.MouseMove(FromPoints(e.motion.x, e.motion.y));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Fractions of the window need only the pixel size: y 0.25 of 1920 gives 0.75 * 1920 = 1440.
      const glm::vec2 p(e.tfinger.x * _pixels.x, (1.0f - e.tfinger.y) * _pixels.y);
      const int id = FingerId(static_cast<std::int64_t>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
      if (id < 0) return false;
      if (e.type == SDL_FINGERDOWN) {
        feed.TouchBegin(id, p);
      } else if (e.type == SDL_FINGERMOTION) {
        feed.TouchMove(id, p);
      } else {
        feed.TouchEnd(id, p);
        // Erased only after TouchEnd has used the id, which is then free for the next finger.
        _fingers.erase(static_cast<std::int64_t>(e.tfinger.fingerId));
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Key key{};
      // Auto-repeat is dropped, so a held key reaches the feed as one KeyDown.
      if (e.key.repeat || !KeyOf(e.key.keysym.sym, key)) return false;
      if (e.type == SDL_KEYDOWN) {
        feed.KeyDown(key);
      } else {
        feed.KeyUp(key);
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace platform::sdl
