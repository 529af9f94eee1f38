/*
 * Answers questions about a canvas or an object by climbing the parent chain: which canvas is the
 * root, which one decides the order, and what the groups above allow. Nothing is cached, so a
 * changed parent or setting shows in the next call. The root's reference and match decide the
 * scale, whatever a nested canvas holds.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/render/screen.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace platform {

void Canvas::Awake() {
  if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::SetReferenceResolution(const glm::vec2& reference, float match) {
  _reference = reference;
  _match = match;
}

float Canvas::scaleFactor() const {
  const Canvas* root = this;
  for (GameObject* o = gameObject().parent(); o; o = o->parent()) {
    if (auto* c = o->GetComponent<Canvas>()) root = c;
  }
  // A zero or negative reference, the default included, turns scaling off before it can reach the
  // division and logarithm below.
  if (root->_reference.x <= 0 || root->_reference.y <= 0) return 1.0f;
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  if (w <= 0 || h <= 0) return 1.0f;
  const float logW = std::log2(w / root->_reference.x);
  const float logH = std::log2(h / root->_reference.y);
  // Averaging logarithms gives the geometric mean. For reference 1280x720 on a 2560x720 screen the
  // logs are 1 and 0, so match 0.5 yields 2^0.5, about 1.41.
  return std::exp2(logW + (logH - logW) * root->_match);
}

bool Canvas::isRootCanvas() const {
  for (GameObject* o = gameObject().parent(); o; o = o->parent()) {
    if (o->GetComponent<Canvas>()) return false;
  }
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (GameObject* o = gameObject().parent(); o; o = o->parent()) {
    if (auto* c = o->GetComponent<Canvas>()) root = c;
  }
  return root;
}

// Recursion ends at an overriding canvas or the root: a nested order 9 under a root of order 5
// counts as 5 until it overrides.
const Canvas* Canvas::sortingCanvas() const {
  if (_overrideSorting) return this;
  for (GameObject* o = gameObject().parent(); o; o = o->parent()) {
    if (auto* c = o->GetComponent<Canvas>()) return c->sortingCanvas();
  }
  return this;
}

Canvas* Canvas::sortingCanvas() { return const_cast<Canvas*>(static_cast<const Canvas*>(this)->sortingCanvas()); }

int Canvas::effectiveSortingOrder() const { return sortingCanvas()->_sortingOrder; }

// Several groups on one object all count: 0.5 and 0.5 give 0.25.
float GroupAlpha(const GameObject& object) {
  float alpha = 1.0f;
  for (const GameObject* o = &object; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled()) alpha *= g->alpha();
    }
  }
  return alpha;
}

// One refusing group is enough; a group nearer the object cannot lift it.
bool GroupsInteractable(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled() && !g->interactable()) return false;
    }
  }
  return true;
}

bool GroupsBlockRaycasts(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled() && !g->blocksRaycasts()) return false;
    }
  }
  return true;
}

Canvas* CanvasOf(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (auto* c = o->GetComponent<Canvas>()) return c;
  }
  return nullptr;
}

}  // namespace platform
