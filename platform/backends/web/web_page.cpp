#include "platform/backends/web/web_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include <glm/glm.hpp>

#include "platform/backends/web/web_glue.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"

namespace platform::web {
namespace {

constexpr const char* kCanvas = "#canvas";

struct PageState {
  PageHandlers handlers;
  int width = 0;         // canvas pixels
  int height = 0;
  double scale = 1;      // canvas pixels per CSS pixel
  double left = 0;       // canvas origin in the window, CSS pixels
  double top = 0;
  double lastRelease = 0;
  // Browsers number touches as they like (small or huge numbers); the feed gets small
  // finger ids, a slot per finger down.
  std::array<long, 10> fingers{};
  std::array<bool, 10> used{};
};

PageState& Page() {
  static PageState state;
  return state;
}

bool HasFeed() { return Engine::HasCurrent(); }

// CSS pixels from the window's corner to the feed's pixels: origin bottom-left, y up.
glm::vec2 ToPixels(double clientX, double clientY) {
  const PageState& p = Page();
  const double x = (clientX - p.left) * p.scale;
  const double y = p.height - (clientY - p.top) * p.scale;
  return {static_cast<float>(x), static_cast<float>(y)};
}

void Resize() {
  PageState& p = Page();
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
  const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
  web_canvas_origin(&p.left, &p.top);
  p.scale = cssWidth > 0 ? width / cssWidth : ratio;
  double l = 0, b = 0, r = 0, t = 0;
  web_safe_insets(&l, &b, &r, &t);
  platform::Screen::SetSafeInsets({static_cast<float>(l * p.scale), static_cast<float>(b * p.scale),
                                   static_cast<float>(r * p.scale), static_cast<float>(t * p.scale)});
  if (width == p.width && height == p.height) return;
  p.width = width;
  p.height = height;
  emscripten_set_canvas_element_size(kCanvas, width, height);
  if (p.handlers.resized) p.handlers.resized(width, height, static_cast<float>(96.0 * ratio));
}

int SlotOf(long identifier, bool claim) {
  PageState& p = Page();
  for (std::size_t i = 0; i < p.fingers.size(); ++i) {
    if (p.used[i] && p.fingers[i] == identifier) return static_cast<int>(i);
  }
  if (!claim) return -1;
  for (std::size_t i = 0; i < p.fingers.size(); ++i) {
    if (!p.used[i]) {
      p.used[i] = true;
      p.fingers[i] = identifier;
      return static_cast<int>(i);
    }
  }
  return -1;  // more fingers than slots: the extra ones are not followed
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
  if (!HasFeed()) return EM_TRUE;
  InputFeed& feed = Input::Feed();
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const glm::vec2 at = ToPixels(t.clientX, t.clientY);
    const int slot = SlotOf(t.identifier, type == EMSCRIPTEN_EVENT_TOUCHSTART);
    if (slot < 0) continue;
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART: feed.TouchBegin(slot, at); break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE: feed.TouchMove(slot, at); break;
      case EMSCRIPTEN_EVENT_TOUCHEND:
        feed.TouchEnd(slot, at);
        Page().used[slot] = false;
        Page().lastRelease = emscripten_get_now();
        break;
      case EMSCRIPTEN_EVENT_TOUCHCANCEL:
        feed.TouchCancel(slot);
        Page().used[slot] = false;
        break;
    }
  }
  // Taken by the game: no scrolling, zooming, or mouse events made up from the touch.
  return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
  if (!HasFeed()) return EM_FALSE;
  InputFeed& feed = Input::Feed();
  const glm::vec2 at = ToPixels(e->clientX, e->clientY);
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN: feed.MouseDown(at, e->button); break;
    case EMSCRIPTEN_EVENT_MOUSEMOVE: feed.MouseMove(at); break;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      feed.MouseUp(at, e->button);
      Page().lastRelease = emscripten_get_now();
      break;
  }
  return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

struct KeyName {
  const char* code;  // KeyboardEvent.code: the key's place, whatever the layout
  Key key;
};
constexpr KeyName kKeys[] = {
    {"Escape", Key::Escape}, {"ArrowUp", Key::Up}, {"ArrowDown", Key::Down}, {"ArrowLeft", Key::Left},
    {"ArrowRight", Key::Right}, {"KeyW", Key::W}, {"KeyA", Key::A}, {"KeyS", Key::S}, {"KeyD", Key::D},
    {"KeyZ", Key::Z}, {"Backspace", Key::Backspace},
};

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  // The browser keeps its shortcuts, but for Ctrl+Z (Cmd+Z), the game's undo.
  const bool undo = std::strcmp(e->code, "KeyZ") == 0 && !e->altKey;
  if ((e->ctrlKey || e->altKey || e->metaKey) && !undo) return EM_FALSE;
  for (const KeyName& k : kKeys) {
    if (std::strcmp(e->code, k.code) != 0) continue;
    if (HasFeed() && !e->repeat) {
      if (type == EMSCRIPTEN_EVENT_KEYDOWN) Input::Feed().KeyDown(k.key);
      else Input::Feed().KeyUp(k.key);
    }
    return EM_TRUE;  // arrows must not scroll the page
  }
  return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
  Resize();
  return EM_FALSE;
}

EM_BOOL OnOrientation(int, const EmscriptenOrientationChangeEvent*, void*) {
  Resize();
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (Page().handlers.hidden) Page().handlers.hidden(e->hidden != 0);
  return EM_FALSE;
}

}  // namespace

void OpenPage(PageHandlers handlers) {
  Page().handlers = std::move(handlers);
  Resize();
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  // A drag that leaves the canvas still ends where the button is let go.
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnResize);
  emscripten_set_orientationchange_callback(nullptr, EM_FALSE, OnOrientation);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
}

void HoldBack() { web_history_hold(1); }
void ReleaseBack() { web_history_hold(0); }

double LastReleaseMs() { return Page().lastRelease; }

}  // namespace platform::web

// Called by the page's history handler (web_glue.cpp) for each Back it holds.
extern "C" EMSCRIPTEN_KEEPALIVE void tessary_browser_back() {
  if (!platform::web::HasFeed()) return;
  platform::Input::Feed().KeyDown(platform::Key::Escape);
  platform::Input::Feed().KeyUp(platform::Key::Escape);  // the release waits for the next frame
}
