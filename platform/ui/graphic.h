// What a UI tree draws: images and texts on RectTransforms under a canvas.
//
// A graphic is drawn when it is enabled, active in the hierarchy and under an enabled
// canvas; it fills its RectTransform's resolved rectangle. Its opacity on the screen
// is effectiveColor().a: the colour's alpha times the canvas-group alphas above it.
// A raycast target (images by default, texts not) is what touches hit: the topmost one
// under a pointer receives it, and what lies beneath never sees it.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class Canvas;

class Graphic : public Component, public Tweens::Fadeable {
 public:
  // Red, green, blue, alpha, each 0 to 1.
  const glm::vec4& color() const { return _color; }
  void SetColor(const glm::vec4& color) { _color = color; }
  float GetAlpha() const override { return _color.a; }
  void SetAlpha(float alpha) override { _color.a = alpha; }

  bool raycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool value) { _raycastTarget = value; }

  // The colour with the canvas groups' alphas multiplied in: what the screen shows.
  glm::vec4 effectiveColor() const;
  float effectiveAlpha() const { return effectiveColor().a; }

  // Its object's rectangle (none when the object has no RectTransform).
  RectTransform* rectTransform() const;
  // Resolved on-screen rectangle, pixels; empty when not laid out.
  Rect screenRect() const;
  // The canvas it draws on and the order that canvas draws with.
  Canvas* canvas() const;
  int canvasSortingOrder() const;

  // Enabled, active, under an enabled canvas and laid out.
  bool IsDrawn() const;
  // A drawn raycast target whose canvas groups block raycasts and that covers `p`.
  bool HitTest(const glm::vec2& screenPoint) const;

 protected:
  explicit Graphic(bool raycastTarget) : _raycastTarget(raycastTarget) {}

 private:
  glm::vec4 _color{1.0f};
  bool _raycastTarget;
};

// A sprite (by name; empty = a plain filled rectangle in its colour) stretched over
// the rectangle, or fitted inside it keeping its aspect when preserveAspect is set.
class Image : public Graphic {
 public:
  Image() : Graphic(true) {}
  explicit Image(std::string sprite, const glm::vec4& color = glm::vec4(1.0f)) : Graphic(true), _sprite(std::move(sprite)) {
    SetColor(color);
  }

  const std::string& sprite() const { return _sprite; }
  void SetSprite(std::string sprite) { _sprite = std::move(sprite); }
  // A sprite shown instead of sprite() while set (buttons' pressed and disabled looks).
  const std::string& overrideSprite() const { return _overrideSprite; }
  void SetOverrideSprite(std::string sprite) { _overrideSprite = std::move(sprite); }
  // What is drawn: the override when set, else the sprite.
  const std::string& activeSprite() const { return _overrideSprite.empty() ? _sprite : _overrideSprite; }

  bool preserveAspect() const { return _preserveAspect; }
  void SetPreserveAspect(bool value) { _preserveAspect = value; }

 private:
  std::string _sprite;
  std::string _overrideSprite;
  bool _preserveAspect = false;
};

// Where a text sits in its rectangle.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// A line (or lines, split at '\n') of text in one font size, in canvas units.
class Text : public Graphic {
 public:
  Text() : Graphic(false) {}
  explicit Text(std::string value, int fontSize = 48) : Graphic(false), _text(std::move(value)), _fontSize(fontSize) {}

  const std::string& text() const { return _text; }
  void SetText(std::string value) { _text = std::move(value); }
  int fontSize() const { return _fontSize; }
  void SetFontSize(int size) { _fontSize = size; }
  TextAnchor alignment() const { return _alignment; }
  void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
  bool bold() const { return _bold; }
  void SetBold(bool bold) { _bold = bold; }

 private:
  std::string _text;
  int _fontSize = 48;
  TextAnchor _alignment = TextAnchor::MiddleCenter;
  bool _bold = false;
};

}  // namespace platform
