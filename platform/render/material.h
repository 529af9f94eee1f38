// A material as plain data: a colour, named float properties ("_Alpha") and named
// texture properties ("_BumpMap", a texture name). A backend reads it when drawing.
// Each renderer owns its material; copy one with Clone() to share a look.
#pragma once

#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/render_ids.h"

namespace platform {

// How a shader draws. The shaders by name:
//   "Standard"           lit, opaque
//   "Transparent"        lit, blended by alpha
//   "Unlit"              flat colour, opaque
//   "Unlit/Transparent"  flat colour, blended by alpha
//   "Sprite"             a sprite's picture, blended (sprites always blend)
// Any other name draws like "Standard".
struct ShaderTraits {
  bool blended = false;
  bool lit = true;
};
ShaderTraits TraitsOfShader(std::string_view shader);

class Material {
 public:
  explicit Material(std::string shader = "Standard")
      : _shader(std::move(shader)), _shaderId(RenderIds::Of(_shader)), _traits(TraitsOfShader(_shader)) {}

  const std::string& shader() const { return _shader; }
  RenderIds::Id shaderId() const { return _shaderId; }
  const ShaderTraits& traits() const { return _traits; }
  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  // Red, green, blue, alpha, each 0 to 1.
  const glm::vec4& color() const { return _color; }
  void SetColor(const glm::vec4& color) { _color = color; }
  float alpha() const { return _color.a; }
  void SetAlpha(float alpha) { _color.a = alpha; }

  bool HasFloat(const std::string& property) const { return _floats.count(property) > 0; }
  float GetFloat(const std::string& property, float defaultValue = 0.0f) const;
  void SetFloat(const std::string& property, float value) { _floats[property] = value; }
  const std::map<std::string, float>& floats() const { return _floats; }

  bool HasTexture(const std::string& property) const { return _textures.count(property) > 0; }
  // The texture's name, or "" when none is set.
  std::string GetTexture(const std::string& property) const;
  void SetTexture(const std::string& property, std::string textureName) { _textures[property] = std::move(textureName); }
  const std::map<std::string, std::string>& textures() const { return _textures; }

  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

 private:
  std::string _shader;
  RenderIds::Id _shaderId;
  ShaderTraits _traits;
  std::string _name;
  glm::vec4 _color{1.0f};
  std::map<std::string, float> _floats;
  std::map<std::string, std::string> _textures;
};

}  // namespace platform
