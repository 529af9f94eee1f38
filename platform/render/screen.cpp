/*
 * Holds display settings in process-wide variables with no locking, so callers on different
 * threads must do their own ordering.
 */
#include "platform/render/screen.h"

namespace platform::Screen {
namespace {
int g_width = kDefaultWidth;
int g_height = kDefaultHeight;
float g_dpi = kDefaultDpi;
int g_sleepTimeout = kSystemSetting;
Insets g_insets;
}  // namespace

Insets safeInsets() { return g_insets; }
void SetSafeInsets(const Insets& insets) { g_insets = insets; }

int width() { return g_width; }
int height() { return g_height; }
float dpi() { return g_dpi; }

// Leaving out the dpi passes 0, which replaces a known dpi instead of keeping it.
void SetSize(int w, int h, float d) {
  g_width = w;
  g_height = h;
  g_dpi = d;
}

namespace {
float g_pixelsPerPoint = 0.0f;  // 0: follow the dpi
}  // namespace

float pixelsPerPoint() {
  // A set scale wins over the dpi; without one, 420 dpi gives 420 / 160 = 2.625.
  if (g_pixelsPerPoint > 0.0f) return g_pixelsPerPoint;
  return g_dpi > 0.0f ? g_dpi / 160.0f : 1.0f;
}

// Negative values and NaN fail the comparison and are stored as 0.
void SetPixelsPerPoint(float pixels) { g_pixelsPerPoint = pixels > 0.0f ? pixels : 0.0f; }

void Reset() {
  SetSize(kDefaultWidth, kDefaultHeight, kDefaultDpi);
  g_insets = {};
  g_sleepTimeout = kSystemSetting;
  g_pixelsPerPoint = 0.0f;
}

int sleepTimeout() { return g_sleepTimeout; }
void SetSleepTimeout(int seconds) { g_sleepTimeout = seconds; }

}  // namespace platform::Screen

namespace platform::QualitySettings {
namespace {
int g_vSyncCount = 1;
}  // namespace

int vSyncCount() { return g_vSyncCount; }
void SetVSyncCount(int count) { g_vSyncCount = count; }

}  // namespace platform::QualitySettings
