/*
 * Editing side of a UI rectangle. Setters here end in SetAnchoredPosition, which writes the
 * Transform at once and records what it wrote, so the next layout does not take the change for
 * someone else's move.
 */
#include "platform/ui/rect_transform.h"

#include "platform/ui/ui_system.h"

namespace platform {

void RectTransform::Awake() {
  _writtenLocal = glm::vec2(transform().localPosition());
}

void RectTransform::SetAnchoredPosition(const glm::vec2& v) {
  _anchoredPosition = v;
  // Keep the transform in step at once, against the last resolved anchor point.
  const glm::vec2 pos = _anchorReference + v;
  Transform& t = transform();
  t.SetLocalPosition(glm::vec3(pos, t.localPosition().z));
  _writtenLocal = pos;
}

// With pivot 0.5, size 100 and position 0, offsetMin is -50. Setting it to -70 gives offset -20,
// hence size 120 and position -10, and offsetMax stays at 50.
void RectTransform::SetOffsetMin(const glm::vec2& v) {
  const glm::vec2 offset = v - offsetMin();
  _sizeDelta -= offset;
  SetAnchoredPosition(_anchoredPosition + offset * (glm::vec2(1.0f) - _pivot));
}

void RectTransform::SetOffsetMax(const glm::vec2& v) {
  const glm::vec2 offset = v - offsetMax();
  _sizeDelta += offset;
  SetAnchoredPosition(_anchoredPosition + offset * _pivot);
}

void RectTransform::Stretch(const glm::vec2& min, const glm::vec2& max) {
  SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
  SetOffsetMin(min);
  SetOffsetMax(max);
}

void RectTransform::Place(const glm::vec2& anchor, const glm::vec2& size, const glm::vec2& anchoredPosition,
                          const glm::vec2& pivot) {
  SetAnchors(anchor, anchor);
  SetPivot(pivot);
  SetSizeDelta(size);
  SetAnchoredPosition(anchoredPosition);
}

}  // namespace platform
