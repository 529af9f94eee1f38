// The page's canvas and what comes from it: its size in pixels (its CSS size times the
// device pixel ratio, kept up to date through resizes, orientation and zoom changes),
// touches, the mouse, the keys and the browser's Back as events on the current engine's
// input feed, and the page going to the background and back.
#pragma once

#include <functional>

namespace platform::web {

struct PageHandlers {
  // The canvas has a new size, pixels; dpi counts 96 per CSS inch.
  std::function<void(int width, int height, float dpi)> resized;
  // The page went to the background (true) or came back (false).
  std::function<void(bool hidden)> hidden;
};

// Sizes the canvas ("#canvas"), reports its size once, then listens. Once.
void OpenPage(PageHandlers handlers);

// From now on the browser's Back (button or gesture) is the Back key, Escape, and does
// not leave the page: the page keeps a history entry of its own on top, and a Back
// that takes it off puts it back. ReleaseBack lets Back leave again.
void HoldBack();
void ReleaseBack();

// performance.now() of the latest touch or mouse release, milliseconds; 0 before any.
double LastReleaseMs();

}  // namespace platform::web
