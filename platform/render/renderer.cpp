/*
 * Resolves a renderer's material, blending and colour, and keeps it in the render registry from
 * Awake to OnDestroy.
 */
#include "platform/render/renderer.h"

#include <algorithm>

#include "platform/render/render_registry.h"

namespace platform {

const std::shared_ptr<Material>& Renderer::material() {
  // The new material is stored, so changes made through the returned pointer reach this renderer.
  if (!_material) _material = std::make_shared<Material>();
  return _material;
}

std::shared_ptr<const Material> Renderer::material() const {
  // A const view must not create one; an absent material reads as the default look.
  static const auto kDefault = std::make_shared<const Material>();
  return _material ? std::shared_ptr<const Material>(_material) : kDefault;
}

bool Renderer::IsBlended() const {
  return _kind == DrawKind::Sprite || (_material && _material->traits().blended);
}

glm::vec4 Renderer::FinalColor() const {
  static const Material kDefault;
  const Material& m = _material ? *_material : kDefault;
  glm::vec4 c = m.color();
  if (_kind == DrawKind::Sprite) {
    // The cast holds only while SpriteRenderer alone passes DrawKind::Sprite to the base
    // constructor.
    c *= static_cast<const SpriteRenderer*>(this)->color();
  } else if (!m.traits().blended) {
    return {c.r, c.g, c.b, 1.0f};
  }
  // Fades multiply: a colour alpha of 0.5 with "_Alpha" at 0.5 gives 0.25.
  c.a *= m.GetFloat(kAlphaProperty, 1.0f);
  return c;
}

void Renderer::Awake() { RenderRegistry::Of(gameObject().engine()).Add(this); }

void Renderer::OnDestroy() { RenderRegistry::Of(gameObject().engine()).Remove(this); }

}  // namespace platform
