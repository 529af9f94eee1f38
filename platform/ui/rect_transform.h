// A UI rectangle: where an object sits inside its parent rectangle, and how it grows
// with it. Units are the canvas's units (pixels divided by the canvas's scale factor).
//
//   anchors    anchorMin / anchorMax, fractions (0..1) of the parent rectangle. Equal
//              anchors pin the object to a point; different ones stretch it with the
//              parent (anchorMin (0,0), anchorMax (1,1) fills it).
//   pivot      fraction of the object's own rectangle that its position refers to and
//              that it scales and turns about.
//   anchoredPosition  the pivot relative to the anchor point (the point of the anchor
//              rectangle at the pivot fraction).
//   sizeDelta  the size minus the anchor rectangle's size (the plain size when the
//              anchors are equal).
//   offsetMin / offsetMax  lower-left and upper-right corners relative to the anchor
//              rectangle's corners; another view of anchoredPosition and sizeDelta.
//
// The engine's layout step (FrameStep::Layout) resolves every rectangle under an active
// canvas to screen pixels (origin bottom-left, y up, like touches), composing the
// objects' scales and z turns. It also keeps the object's Transform local position in
// step: x and y are written from anchoredPosition, and a local position changed by
// someone else since the last resolve (a tween on the transform) is taken over into
// anchoredPosition. z is never touched.
#pragma once

#include <array>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/tween/tween.h"

namespace platform {

// An axis-aligned rectangle.
struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  // Edges included.
  bool Contains(const glm::vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool operator==(const Rect&) const = default;
};

class RectTransform : public Component, public Tweens::Sizable {
 public:
  const glm::vec2& anchorMin() const { return _anchorMin; }
  const glm::vec2& anchorMax() const { return _anchorMax; }
  const glm::vec2& pivot() const { return _pivot; }
  const glm::vec2& anchoredPosition() const { return _anchoredPosition; }
  const glm::vec2& sizeDelta() const { return _sizeDelta; }
  glm::vec2 offsetMin() const { return _anchoredPosition - _sizeDelta * _pivot; }
  glm::vec2 offsetMax() const { return _anchoredPosition + _sizeDelta * (glm::vec2(1.0f) - _pivot); }

  void SetAnchorMin(const glm::vec2& v) { _anchorMin = v; }
  void SetAnchorMax(const glm::vec2& v) { _anchorMax = v; }
  void SetAnchors(const glm::vec2& min, const glm::vec2& max) { _anchorMin = min; _anchorMax = max; }
  void SetPivot(const glm::vec2& v) { _pivot = v; }
  void SetAnchoredPosition(const glm::vec2& v);
  void SetSizeDelta(const glm::vec2& v) { _sizeDelta = v; }
  // Move one corner and keep the other where it is.
  void SetOffsetMin(const glm::vec2& v);
  void SetOffsetMax(const glm::vec2& v);

  // Fills the parent: anchors (0,0)-(1,1), the given offsets (0 = flush).
  void Stretch(const glm::vec2& offsetMin = glm::vec2(0.0f), const glm::vec2& offsetMax = glm::vec2(0.0f));
  // Pinned to one anchor point with a fixed size: anchors = anchor, pivot as given.
  void Place(const glm::vec2& anchor, const glm::vec2& size, const glm::vec2& anchoredPosition = glm::vec2(0.0f),
             const glm::vec2& pivot = glm::vec2(0.5f));

  // Resolved values, as of the last layout (or Resolve()).
  // The rectangle in its own units relative to its pivot.
  Rect rect() const { return _rect; }
  // The rectangle's bounding box on the screen, pixels.
  const Rect& screenRect() const { return _screenRect; }
  // The four corners on the screen (lower-left, upper-left, upper-right, lower-right), pixels.
  const std::array<glm::vec2, 4>& screenCorners() const { return _corners; }
  // Canvas units to screen pixels for this object's own space (its pivot at the origin).
  const glm::mat3& screenMatrix() const { return _screenMatrix; }
  // Sum of the z turns down the tree, degrees (counter-clockwise on the screen).
  float screenRotation() const { return _screenRotation; }
  // The screen pixels that one canvas unit covers along x and y (scales included).
  glm::vec2 screenScale() const { return _screenScale; }
  // True once a layout has reached it (it sits under an active canvas).
  bool IsResolved() const { return _resolvedFrame != 0; }
  std::uint64_t resolvedFrame() const { return _resolvedFrame; }

  // The local position x and y that anchoredPosition stands for now (the parent
  // resolved on the spot): use it to put another object where this one is.
  glm::vec2 LocalPositionNow();
  // Resolves this rectangle and its ancestors up to their canvas now, without waiting
  // for the layout step.
  void Resolve();

  // Tweens::Sizable: the size delta.
  glm::vec2 GetSize() const override { return _sizeDelta; }
  void SetSize(const glm::vec2& size) override { _sizeDelta = size; }

  void Awake() override;

 private:
  friend struct UiLayout;
  glm::vec2 _anchorMin{0.5f};
  glm::vec2 _anchorMax{0.5f};
  glm::vec2 _pivot{0.5f};
  glm::vec2 _anchoredPosition{0.0f};
  glm::vec2 _sizeDelta{100.0f};

  // Layout results.
  glm::vec2 _anchorReference{0.0f};  // parent-local point anchoredPosition is relative to
  glm::vec2 _writtenLocal{0.0f};     // local x, y the last resolve left on the transform
  Rect _rect;
  Rect _screenRect;
  std::array<glm::vec2, 4> _corners{};
  glm::mat3 _screenMatrix{1.0f};
  float _screenRotation = 0.0f;
  glm::vec2 _screenScale{1.0f};
  std::uint64_t _resolvedFrame = 0;
};

}  // namespace platform
