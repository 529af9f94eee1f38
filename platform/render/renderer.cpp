#include "platform/render/renderer.h"

namespace platform {

const std::shared_ptr<Material>& Renderer::material() {
  if (!_material) _material = std::make_shared<Material>();
  return _material;
}

std::shared_ptr<const Material> Renderer::material() const {
  // A const view must not create one; an absent material reads as the default look.
  static const auto kDefault = std::make_shared<const Material>();
  return _material ? std::shared_ptr<const Material>(_material) : kDefault;
}

}  // namespace platform
