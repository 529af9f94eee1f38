// Renderers are views of the scene graph as data: what to draw for an object and
// with which material. Each frame the render step turns every drawn renderer into
// an item of the render list (render_list.h); game code only sets them.
//
// Final colour of a renderer, the one rule every backend draws by (FinalColor()):
//   mesh, opaque shader    material colour's red, green, blue; alpha 1. The colour's
//                          alpha and "_Alpha" are not used: an opaque shader ignores them.
//   mesh, blended shader   material colour, its alpha times "_Alpha" (1 when unset).
//   sprite                 sprite colour times material colour, channel by channel,
//                          alpha times "_Alpha" (1 when unset). Sprites always blend.
// (Shaders and whether they blend: material.h.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/render_ids.h"

namespace platform {

enum class DrawKind : std::uint8_t { Mesh, Sprite };

// The float property that fades blended looks.
inline constexpr char kAlphaProperty[] = "_Alpha";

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

  DrawKind kind() const { return _kind; }
  // The mesh or sprite drawn.
  RenderIds::Id assetId() const { return _asset; }
  // The colour drawn, by the rule at the top of this file.
  glm::vec4 FinalColor() const;
  // Whether it is drawn blended (sorted far to near after the opaque ones).
  bool IsBlended() const;

  void Awake() override;
  void OnDestroy() override;

 protected:
  explicit Renderer(DrawKind kind) : _kind(kind) {}
  void SetAssetId(RenderIds::Id id) { _asset = id; }

 private:
  friend class RenderRegistry;
  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
  std::size_t _registrySlot = kNoSlot;  // its place in the engine's render registry
  std::uint64_t _wakeOrder = 0;         // when it joined it
  std::shared_ptr<Material> _material;
  bool _visible = true;
  int _sortingOrder = 0;
  DrawKind _kind;
  RenderIds::Id _asset = RenderIds::None;
};

// A named mesh ("cube", "quad", ...) with its origin at its centre, one unit each way.
class MeshRenderer : public Renderer {
 public:
  MeshRenderer() : MeshRenderer("cube") {}
  explicit MeshRenderer(std::string mesh, std::shared_ptr<Material> material = nullptr) : Renderer(DrawKind::Mesh) {
    SetMesh(std::move(mesh));
    if (material) SetMaterial(std::move(material));
  }
  const std::string& mesh() const { return _mesh; }
  void SetMesh(std::string mesh) {
    _mesh = std::move(mesh);
    SetAssetId(RenderIds::Of(_mesh));
  }

 private:
  std::string _mesh;
};

// A named sprite filling the object's unit square (-0.5 to 0.5 in x and y) in its
// x-y plane, facing -z; its colour tints the material's.
class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer() : Renderer(DrawKind::Sprite) {}
  explicit SpriteRenderer(std::string sprite) : Renderer(DrawKind::Sprite) { SetSprite(std::move(sprite)); }
  const std::string& sprite() const { return _sprite; }
  void SetSprite(std::string sprite) {
    _sprite = std::move(sprite);
    SetAssetId(RenderIds::Of(_sprite));
  }
  const glm::vec4& color() const { return _color; }
  void SetColor(const glm::vec4& color) { _color = color; }

 private:
  std::string _sprite;
  glm::vec4 _color{1.0f};
};

}  // namespace platform
