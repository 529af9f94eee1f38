// Render layers: the numbers behind the layer names of scene objects
// (GameObject::layer()). A camera draws the objects whose layer is in its culling
// mask. Layer 0 is "Default", layer 5 is "UI"; the other numbers up to 31 may be
// given names. An object whose layer name is unknown is on no layer: no camera draws it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

namespace Layers {
inline constexpr int Default = 0;
inline constexpr int UI = 5;
inline constexpr int Count = 32;

// The layer of `name`, or -1 when no layer has that name.
int NameToLayer(std::string_view name);
// The name of `layer`, or "" when it has none (or is out of range).
std::string LayerToName(int layer);
// Names a layer (0 to 31); an empty name clears it. Returns false out of range.
bool SetLayerName(int layer, std::string name);
}  // namespace Layers

// A set of layers, one bit each.
struct LayerMask {
  std::uint32_t bits = ~0u;  // every layer

  static constexpr LayerMask Everything() { return {~0u}; }
  static constexpr LayerMask Nothing() { return {0u}; }
  static constexpr LayerMask Of(int layer) { return {layer >= 0 && layer < Layers::Count ? 1u << layer : 0u}; }
  // The mask of the named layers; names no layer has are left out.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);

  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < Layers::Count && (bits & (1u << layer)) != 0;
  }
  constexpr LayerMask With(int layer) const { return {bits | Of(layer).bits}; }
  constexpr LayerMask Without(int layer) const { return {bits & ~Of(layer).bits}; }
  constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace platform
