// Moves and resizes a UI rectangle on tall screens, and answers whether the screen is
// tall (the board camera asks too).
#pragma once

#include "platform/core/game_object.h"
#include "platform/render/screen.h"
#include "platform/ui/rect_transform.h"

namespace Utils {

class LayoutHelper : public platform::Component {
 public:
  LayoutHelper() = default;
  LayoutHelper(float paddingX, float paddingY, float additionRectX, float additionRectY)
      : PaddingX(paddingX), PaddingY(paddingY), AdditionRectX(additionRectX), AdditionRectY(additionRectY) {}

  // Added to the anchored position on tall screens.
  float PaddingX = 0.0f;
  float PaddingY = 0.0f;
  // Added to the size delta on tall screens.
  float AdditionRectX = 0.0f;
  float AdditionRectY = 0.0f;

  // Keeps its object's rectangle and, on a tall screen, applies the paddings once.
  void Awake() override;

  // Pixel height over pixel width, in integer division, above 1: 1080 x 1920 is not
  // tall, 1080 x 2160 and 1125 x 2436 are.
  static bool IsSpecialResolution() {
    const int width = platform::Screen::width();
    return width > 0 && platform::Screen::height() / width > 1;
  }
  static bool IsIpad() { return false; }

 private:
  platform::ObjectRef<platform::RectTransform> _rect;
};

}  // namespace Utils
