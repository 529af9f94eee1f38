// One gesture (or the current leg of a drag) as the swipe detector measures it. A
// value: subscribers get a copy.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "input/swipe_direction.h"

namespace ZInput {

struct SwipeAction {
  SwipeDirection direction = SwipeDirection::None;  // classification of rawDirection
  glm::vec2 rawDirection{0.0f};   // endPosition - startPosition, pixels
  glm::vec2 startPosition{0.0f};  // where the gesture or its current leg began, pixels
  glm::vec2 endPosition{0.0f};    // the finger's latest position, pixels
  float startTime = 0;            // game clock, seconds
  float endTime = 0;              // game clock at the latest update, seconds
  float duration = 0;             // endTime - startTime, seconds
  bool longPress = false;         // taken as a long press
  float distance = 0;             // |endPosition - startPosition|, pixels
  float longestDistance = 0;      // the largest distance since the start, pixels

  // "[SwipeAction: Up, From (100.0, 100.0), To (100.0, 180.0), Delta (0.0, 80.0), Time 0.13s]"
  std::string ToString() const;
};

// A screen vector as the log shows it: "(x, y)" with one decimal.
std::string FormatVector(glm::vec2 v);

}  // namespace ZInput
