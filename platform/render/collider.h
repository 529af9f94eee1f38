// Box colliders as data: a box in the object's local space, and its world-space
// axis-aligned bounds. Nothing collides yet; the board reads bounds to rest pieces
// on the floor.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/game_object.h"

namespace platform {

// An axis-aligned box in world space.
struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 size{0.0f};

  Bounds() = default;
  Bounds(const glm::vec3& c, const glm::vec3& s) : center(c), size(s) {}
  glm::vec3 extents() const { return size * 0.5f; }
  glm::vec3 min() const { return center - extents(); }
  glm::vec3 max() const { return center + extents(); }
  bool Contains(const glm::vec3& point) const;
  // Grows to take in `point`.
  void Encapsulate(const glm::vec3& point);
  static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max);
};

class BoxCollider : public Component {
 public:
  BoxCollider() = default;
  explicit BoxCollider(const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f)) : _center(center), _size(size) {}

  // Local space of the object.
  const glm::vec3& center() const { return _center; }
  const glm::vec3& size() const { return _size; }
  void SetCenter(const glm::vec3& center) { _center = center; }
  void SetSize(const glm::vec3& size) { _size = size; }

  // The smallest world box around the local box as the object's transform (position,
  // rotation and scale of it and its parents) places it.
  Bounds bounds() const;

 private:
  glm::vec3 _center{0.0f};
  glm::vec3 _size{1.0f};
};

}  // namespace platform
