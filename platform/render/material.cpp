/*
 * Maps shader names to how they draw, and reads a material's named properties with a fallback for
 * unset ones.
 */
#include "platform/render/material.h"

namespace platform {

ShaderTraits TraitsOfShader(std::string_view shader) {
  // The values are blended, then lit.
  if (shader == "Transparent") return {true, true};
  if (shader == "Unlit") return {false, false};
  if (shader == "Unlit/Transparent" || shader == "Sprite") return {true, false};
  return {false, true};
}

float Material::GetFloat(const std::string& property, float defaultValue) const {
  // Uses find, as operator[] would add the missing property.
  auto it = _floats.find(property);
  return it == _floats.end() ? defaultValue : it->second;
}

std::string Material::GetTexture(const std::string& property) const {
  auto it = _textures.find(property);
  return it == _textures.end() ? std::string() : it->second;
}

}  // namespace platform
