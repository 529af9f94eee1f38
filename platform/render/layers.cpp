/*
 * Keeps one table of layer names for the whole process, built on first use, and translates between
 * names, numbers and masks.
 */
#include "platform/render/layers.h"

#include <array>

namespace platform {
namespace {

std::array<std::string, Layers::Count>& Names() {
  static std::array<std::string, Layers::Count> names = [] {
    std::array<std::string, Layers::Count> n;
    n[Layers::Default] = "Default";
    n[Layers::UI] = "UI";
    return n;
  }();
  return names;
}

}  // namespace

namespace Layers {

int NameToLayer(std::string_view name) {
  // Unnamed layers hold an empty string, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < Count; ++i) {
    // If two layers share a name, the lower number wins.
    if (names[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

std::string LayerToName(int layer) {
  if (layer < 0 || layer >= Count) return {};
  return Names()[static_cast<std::size_t>(layer)];
}

bool SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= Count) return false;
  Names()[static_cast<std::size_t>(layer)] = std::move(name);
  return true;
}

}  // namespace Layers

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  LayerMask mask = Nothing();
  // An unknown name gives -1, for which With adds no bit.
  for (std::string_view n : names) mask = mask.With(Layers::NameToLayer(n));
  return mask;
}

}  // namespace platform
