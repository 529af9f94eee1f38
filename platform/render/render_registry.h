// The renderers and skeletons of one engine, kept as they wake and are destroyed,
// so the render step finds what to draw without walking the object tree. Internal
// to the render layer.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform {

class Engine;
class Renderer;
class SkeletonAnimation;

class RenderRegistry {
 public:
  static RenderRegistry& Of(Engine& engine);

  // Both in constant time, so large boards build and clear quickly: the last renderer
  // takes a removed one's place.
  void Add(Renderer* renderer);
  void Remove(Renderer* renderer);
  // In no particular order; WakeOrder sorts them as they woke (the render list's ties).
  const std::vector<Renderer*>& renderers() const { return _renderers; }
  static std::uint64_t WakeOrder(const Renderer& renderer);

  // A skeleton poses the sprite on its own object.
  void AddSkeleton(std::uint64_t objectId, const SkeletonAnimation* skeleton) { _skeletons[objectId] = skeleton; }
  void RemoveSkeleton(std::uint64_t objectId, const SkeletonAnimation* skeleton);
  const SkeletonAnimation* SkeletonOn(std::uint64_t objectId) const;

 private:
  std::vector<Renderer*> _renderers;
  std::uint64_t _wakes = 0;
  std::unordered_map<std::uint64_t, const SkeletonAnimation*> _skeletons;
};

}  // namespace platform
