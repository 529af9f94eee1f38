/*
 * Keeps renderers in a dense array where each one stores its own index, so leaving needs no
 * search, and maps object ids to the skeletons posing them.
 */
#include "platform/render/render_registry.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/render/renderer.h"

namespace platform {

RenderRegistry& RenderRegistry::Of(Engine& engine) { return engine.Service<RenderRegistry>(); }

void RenderRegistry::Add(Renderer* renderer) {
  // A slot counts only if its entry points back at this renderer; a repeated Add keeps the first
  // wake number.
  if (renderer->_registrySlot < _renderers.size() && _renderers[renderer->_registrySlot] == renderer) return;
  renderer->_registrySlot = _renderers.size();
  renderer->_wakeOrder = _wakes++;
  _renderers.push_back(renderer);
}

void RenderRegistry::Remove(Renderer* renderer) {
  const std::size_t slot = renderer->_registrySlot;
  if (slot >= _renderers.size() || _renderers[slot] != renderer) return;
  Renderer* last = _renderers.back();
  _renderers[slot] = last;
  last->_registrySlot = slot;
  _renderers.pop_back();
  // Must follow the swap: when the last renderer is removed, `last` is this same object and line
  // order decides which slot survives.
  renderer->_registrySlot = Renderer::kNoSlot;
}

std::uint64_t RenderRegistry::WakeOrder(const Renderer& renderer) { return renderer._wakeOrder; }

void RenderRegistry::RemoveSkeleton(std::uint64_t objectId, const SkeletonAnimation* skeleton) {
  auto it = _skeletons.find(objectId);
  // A skeleton already replaced on its object must not erase its successor.
  if (it != _skeletons.end() && it->second == skeleton) _skeletons.erase(it);
}

const SkeletonAnimation* RenderRegistry::SkeletonOn(std::uint64_t objectId) const {
  if (_skeletons.empty()) return nullptr;
  auto it = _skeletons.find(objectId);
  return it == _skeletons.end() ? nullptr : it->second;
}

}  // namespace platform
