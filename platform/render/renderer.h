// Renderers are views of the scene graph as data: what to draw for an object and
// with which material. A backend walks them each frame; game code only sets them.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/render/material.h"

namespace platform {

class Renderer : public Component {
 public:
  // Never empty: a renderer made without a material gets a fresh default one.
  const std::shared_ptr<Material>& material();
  std::shared_ptr<const Material> material() const;
  void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }

  // Drawn only when visible, enabled and active in the hierarchy.
  bool visible() const { return _visible; }
  void SetVisible(bool visible) { _visible = visible; }
  bool IsDrawn() const { return _visible && isActiveAndEnabled(); }

  // Higher orders draw later (on top) among renderers of the same layer.
  int sortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

 private:
  std::shared_ptr<Material> _material;
  bool _visible = true;
  int _sortingOrder = 0;
};

// A named mesh ("cube", "quad", ...) with its origin at its centre, one unit each way.
class MeshRenderer : public Renderer {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(std::string mesh, std::shared_ptr<Material> material = nullptr) : _mesh(std::move(mesh)) {
    if (material) SetMaterial(std::move(material));
  }
  const std::string& mesh() const { return _mesh; }
  void SetMesh(std::string mesh) { _mesh = std::move(mesh); }

 private:
  std::string _mesh = "cube";
};

// A named sprite on a quad in the object's x-y plane; its colour tints the material's.
class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(std::string sprite) : _sprite(std::move(sprite)) {}
  const std::string& sprite() const { return _sprite; }
  void SetSprite(std::string sprite) { _sprite = std::move(sprite); }
  const glm::vec4& color() const { return _color; }
  void SetColor(const glm::vec4& color) { _color = color; }

 private:
  std::string _sprite;
  glm::vec4 _color{1.0f};
};

}  // namespace platform
