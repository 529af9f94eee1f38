/*
 * On a tall screen, adds the configured amounts to the rectangle's current position and size, so a
 * second Awake would add them again.
 */
#include "ui/layout_helper.h"

namespace Utils {

void LayoutHelper::Awake() {
  _rect = gameObject().GetComponent<platform::RectTransform>();
  platform::RectTransform* rt = _rect.get();
  if (!rt || !IsSpecialResolution()) return;
  rt->SetAnchoredPosition(rt->anchoredPosition() + glm::vec2(PaddingX, PaddingY));
  rt->SetSizeDelta(rt->sizeDelta() + glm::vec2(AdditionRectX, AdditionRectY));
}

}  // namespace Utils
