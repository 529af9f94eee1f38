/*
 * Computes world-space bounds and carries boxes between their centre-and-size form and their
 * lowest and highest corners.
 */
#include "platform/render/collider.h"

#include <algorithm>

namespace platform {

// Points on a face count as inside.
bool Bounds::Contains(const glm::vec3& p) const {
  const glm::vec3 lo = min(), hi = max();
  return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

void Bounds::Encapsulate(const glm::vec3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }

Bounds Bounds::FromMinMax(const glm::vec3& lo, const glm::vec3& hi) { return Bounds((lo + hi) * 0.5f, hi - lo); }

Bounds BoxCollider::bounds() const {
  const glm::mat4 m = gameObject().transform().LocalToWorld();
  const glm::vec3 half = _size * 0.5f;
  glm::vec3 lo(0.0f), hi(0.0f);
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i pick the signs: i = 5 is +x, -y, +z.
    const glm::vec3 corner = _center + glm::vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                                 (i & 4) ? half.z : -half.z);
    const glm::vec3 w = glm::vec3(m * glm::vec4(corner, 1.0f));
    // The first corner seeds both ends; starting from zero would pull the world's origin into the
    // box.
    lo = i == 0 ? w : glm::min(lo, w);
    hi = i == 0 ? w : glm::max(hi, w);
  }
  return Bounds::FromMinMax(lo, hi);
}

}  // namespace platform
