// The page's host loop: the browser's animation frames pace it, and each calls the
// game's one frame function with the time since the one before. The page's events
// come in through web_page.h, wired here: the canvas's size into the screen's metrics,
// touches, the mouse and keys into the input feed, the browser's Back into the Back
// key, and the page going to the background into a pause (and a save of the player's
// store, as a page in the background may be closed without another word). An error
// that escapes a frame stops the loop and the page says so, rather than freezing on
// the last picture. The front end only says what a frame is.
#pragma once

#include <functional>

namespace platform::web {

struct LoopHooks {
  std::function<void(float seconds)> frame;            // the game's frame; required
  std::function<void(bool hidden)> paused;             // the page went to the background (true) or came back
  std::function<void(int width, int height)> resized;  // the canvas's new size, pixels
  // After each frame: performance.now() at its start and the milliseconds it took.
  std::function<void(double startMs, double cpuMs)> afterFrame;
};

// Sizes the canvas and starts listening to the page (the screen's metrics are set on
// return, before the game is made). Once.
void OpenHost(LoopHooks hooks);

// Hands the frames to the browser; returns at once and the page lives on. Once, after
// OpenHost.
void RunHost();

// While on, every frame is measured on the page's performance timeline as
// "tessary-frame".
void MarkFrames(bool on);

}  // namespace platform::web
