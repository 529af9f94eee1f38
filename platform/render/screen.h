// The screen's metrics, in pixels. Front ends set them at start and on resize; tests
// set them to whatever device they pretend to be.
#pragma once

namespace platform::Screen {

int width();
int height();
float dpi();  // dots per inch; 0 when unknown
void SetSize(int width, int height, float dpi = 0.0f);

// Defaults before any front end reports: a 1080 x 1920 portrait phone at 420 dpi.
inline constexpr int kDefaultWidth = 1080;
inline constexpr int kDefaultHeight = 1920;
inline constexpr float kDefaultDpi = 420.0f;
void Reset();

}  // namespace platform::Screen
