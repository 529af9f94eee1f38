// The screen's metrics, in pixels. Front ends set them at start and on resize; tests
// set them to whatever device they pretend to be.
#pragma once

namespace platform::Screen {

int width();
int height();
float dpi();  // dots per inch; 0 when unknown
void SetSize(int width, int height, float dpi = 0.0f);

// What of the screen a notch, rounded corners or a home indicator keep: insets from
// each edge, pixels. None by default and after Reset().
struct Insets {
  float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
};
Insets safeInsets();
void SetSafeInsets(const Insets& insets);

// Defaults before any front end reports: a 1080 x 1920 portrait phone at 420 dpi.
inline constexpr int kDefaultWidth = 1080;
inline constexpr int kDefaultHeight = 1920;
inline constexpr float kDefaultDpi = 420.0f;
void Reset();

// Pixels per layout point: a dp on a phone (a pixel at 160 dpi), a CSS pixel on the
// web, a point of a desktop window. A front end that knows it exactly sets it (the
// page's device pixel ratio, the window's drawable pixels per point); until then, and
// after Reset() or a set of 0, it follows the dpi at 160 per point (1 when the dpi is
// unknown).
float pixelsPerPoint();
void SetPixelsPerPoint(float pixels);

// How long the screen may stay idle before the device dims it, seconds; kNeverSleep
// keeps it on (front ends hold off the screen saver). Reset() restores the default.
inline constexpr int kNeverSleep = -1;
inline constexpr int kSystemSetting = -2;  // the device decides (the default)
int sleepTimeout();
void SetSleepTimeout(int seconds);

}  // namespace platform::Screen

namespace platform::QualitySettings {

// Frames the display waits per swap: 0 swaps at once, so the target frame rate
// governs; 1 follows the display's refresh. Front ends apply it to their swap interval.
int vSyncCount();
void SetVSyncCount(int count);

}  // namespace platform::QualitySettings
