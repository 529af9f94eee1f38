/*
 * Formats a swipe as the single line that SwipeManager writes to the debug log.
 */
#include "input/swipe_action.h"

#include <cmath>
#include <cstdio>

namespace ZInput {

std::string FormatVector(glm::vec2 v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", static_cast<double>(v.x), static_cast<double>(v.y));
  return buf;
}

std::string SwipeAction::ToString() const {
  // Halves round away from zero, as the log's number format does (0.125 -> "0.13").
  char time[32];
  // 0.125 * 100 = 12.5 rounds to 13, giving 0.13; printf alone may round the tie to 0.12.
  std::snprintf(time, sizeof time, "%.2f", std::round(static_cast<double>(duration) * 100.0) / 100.0);
  // Qualified because the member ToString hides the free function for directions.
  return "[SwipeAction: " + std::string(ZInput::ToString(direction)) + ", From " + FormatVector(startPosition) +
         ", To " + FormatVector(endPosition) + ", Delta " + FormatVector(rawDirection) + ", Time " + time + "s]";
}

}  // namespace ZInput
