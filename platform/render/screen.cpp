#include "platform/render/screen.h"

namespace platform::Screen {
namespace {
int g_width = kDefaultWidth;
int g_height = kDefaultHeight;
float g_dpi = kDefaultDpi;
}  // namespace

int width() { return g_width; }
int height() { return g_height; }
float dpi() { return g_dpi; }

void SetSize(int w, int h, float d) {
  g_width = w;
  g_height = h;
  g_dpi = d;
}

void Reset() { SetSize(kDefaultWidth, kDefaultHeight, kDefaultDpi); }

}  // namespace platform::Screen
