#include "platform/render/render_registry.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace platform {

RenderRegistry& RenderRegistry::Of(Engine& engine) { return engine.Service<RenderRegistry>(); }

void RenderRegistry::Add(Renderer* renderer) {
  if (std::find(_renderers.begin(), _renderers.end(), renderer) == _renderers.end()) _renderers.push_back(renderer);
}

void RenderRegistry::Remove(Renderer* renderer) {
  _renderers.erase(std::remove(_renderers.begin(), _renderers.end(), renderer), _renderers.end());
}

void RenderRegistry::RemoveSkeleton(std::uint64_t objectId, const SkeletonAnimation* skeleton) {
  auto it = _skeletons.find(objectId);
  if (it != _skeletons.end() && it->second == skeleton) _skeletons.erase(it);
}

const SkeletonAnimation* RenderRegistry::SkeletonOn(std::uint64_t objectId) const {
  if (_skeletons.empty()) return nullptr;
  auto it = _skeletons.find(objectId);
  return it == _skeletons.end() ? nullptr : it->second;
}

}  // namespace platform
