/*
 * Works out a graphic's final colour, order and visibility from its own settings and from the
 * canvases and groups above it, then uses the same visibility rule for hits, so what is not drawn
 * cannot be touched.
 */
#include "platform/ui/graphic.h"

#include <cmath>

#include "platform/ui/canvas.h"

namespace platform {

glm::vec4 Graphic::effectiveColor() const {
  glm::vec4 c = _color;
  c.a *= GroupAlpha(gameObject());
  return c;
}

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

Rect Graphic::screenRect() const {
  const RectTransform* rt = rectTransform();
  // An empty rectangle stands in until layout has resolved the transform.
  return rt && rt->IsResolved() ? rt->screenRect() : Rect{};
}

Canvas* Graphic::canvas() const { return CanvasOf(gameObject()); }

int Graphic::canvasSortingOrder() const {
  const Canvas* c = canvas();
  return c ? c->effectiveSortingOrder() : 0;
}

bool Graphic::IsDrawn() const {
  if (!isActiveAndEnabled()) return false;
  const RectTransform* rt = rectTransform();
  if (!rt || !rt->IsResolved()) return false;
  bool underCanvas = false;
  // Climbs past the nearest canvas on purpose: one disabled canvas anywhere above hides the
  // graphic.
  for (const GameObject* o = &gameObject(); o; o = o->parent()) {
    if (auto* c = o->GetComponent<Canvas>()) {
      if (!c->enabled()) return false;
      underCanvas = true;
    }
  }
  return underCanvas;
}

bool Graphic::HitTest(const glm::vec2& p) const {
  if (!_raycastTarget || !IsDrawn() || !GroupsBlockRaycasts(gameObject())) return false;
  const RectTransform* rt = rectTransform();
  const glm::mat3& m = rt->screenMatrix();
  const float det = glm::determinant(m);
  if (std::abs(det) < 1e-12f) return false;  // scaled to nothing
  // The point is taken back into the rectangle's own space, so a rotated or scaled graphic is
  // tested by its true shape, not its screen bounds.
  const glm::vec2 local(glm::inverse(m) * glm::vec3(p, 1.0f));
  const Rect r = rt->rect();
  // A little slack for rounding on the edges.
  constexpr float eps = 1e-3f;
  return local.x >= r.min.x - eps && local.x <= r.max.x + eps && local.y >= r.min.y - eps && local.y <= r.max.y + eps;
}

}  // namespace platform
