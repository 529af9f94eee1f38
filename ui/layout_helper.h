// Screen-shape checks the layouts share.
#pragma once

#include "platform/render/screen.h"

namespace UI::LayoutHelper {

// A tall screen: pixel height over pixel width, in integer division, above 1
// (1080 x 1920 is not; 1080 x 2340 is).
inline bool IsSpecialResolution() {
  const int width = platform::Screen::width();
  return width > 0 && platform::Screen::height() / width > 1;
}

}  // namespace UI::LayoutHelper
