/*
 * Composes world position, rotation and scale by recursing up the parent chain, and converts world
 * values back into local ones. Nothing is cached, so a parent's change shows in the next query.
 * The world setters write only local fields, computed from the parent's current pose, so place a
 * parent before its children.
 */
#include "platform/core/transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"

namespace platform {

glm::quat QuatFromEuler(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 EulerFromQuat(const glm::quat& q) {
  const glm::mat3 m = glm::mat3_cast(q);  // m[column][row]
  // For the product y * x * z this element is -sin(x); the clamp stops rounding past 1 from making
  // asin return NaN.
  const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
  const float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // gimbal lock: put everything into y
    // Near x = 90 or -90 the y and z turns share one axis, so only their combination is known:
    // (90, 50, 20) reads back as about (90, 30, 0).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    // fmod keeps the sign, so -30 stays -30 here and the addition makes it 330.
    deg[i] = std::fmod(deg[i], 360.0f);
    if (deg[i] < 0) deg[i] += 360.0f;
  }
  return deg;
}

Transform* Transform::parent() const {
  GameObject* p = _owner.parent();
  return p ? &p->transform() : nullptr;
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { _localRotation = QuatFromEuler(degrees); }
glm::vec3 Transform::localEulerAngles() const { return EulerFromQuat(_localRotation); }

glm::mat4 Transform::LocalToWorld() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                    glm::scale(glm::mat4(1.0f), _localScale);
  if (Transform* p = parent()) return p->LocalToWorld() * local;
  return local;
}

glm::vec3 Transform::position() const {
  if (Transform* p = parent()) return glm::vec3(p->LocalToWorld() * glm::vec4(_localPosition, 1.0f));
  return _localPosition;
}

glm::quat Transform::rotation() const {
  if (Transform* p = parent()) return p->rotation() * _localRotation;
  return _localRotation;
}

glm::vec3 Transform::lossyScale() const {
  // Multiplies per axis and ignores rotation, so it is only approximate for a rotated child of an
  // unevenly scaled parent.
  if (Transform* p = parent()) return p->lossyScale() * _localScale;
  return _localScale;
}

void Transform::SetPosition(const glm::vec3& world) {
  if (Transform* p = parent()) {
    // The inverse exists only while no scale up the chain is zero.
    _localPosition = glm::vec3(p->WorldToLocal() * glm::vec4(world, 1.0f));
  } else {
    _localPosition = world;
  }
}

void Transform::SetRotation(const glm::quat& world) {
  if (Transform* p = parent()) {
    _localRotation = glm::inverse(p->rotation()) * world;
  } else {
    _localRotation = world;
  }
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  const glm::vec3 pos = position();
  SetPosition(point + q * (pos - point));
  // Normalizing keeps rounding errors from building up over repeated turns.
  SetRotation(glm::normalize(q * rotation()));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

}  // namespace platform
