// Position, rotation (a quaternion) and scale of a scene object, local to its parent.
// World values are composed from the chain of parents on request.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : _owner(owner) {}

  GameObject& gameObject() const { return _owner; }
  Transform* parent() const;

  const glm::vec3& localPosition() const { return _localPosition; }
  const glm::quat& localRotation() const { return _localRotation; }
  const glm::vec3& localScale() const { return _localScale; }
  void SetLocalPosition(const glm::vec3& p) { _localPosition = p; }
  void SetLocalRotation(const glm::quat& q) { _localRotation = q; }
  void SetLocalScale(const glm::vec3& s) { _localScale = s; }
  // Degrees, applied in the order z, then x, then y (as the scene tools write them).
  void SetLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 localEulerAngles() const;

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  void SetPosition(const glm::vec3& world);
  void SetRotation(const glm::quat& world);

  // Turns the object about the world line through `point` along `axis` by `degrees`.
  void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);

  glm::mat4 LocalToWorld() const;
  glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
  glm::vec3 TransformPoint(const glm::vec3& local) const;

 private:
  GameObject& _owner;
  glm::vec3 _localPosition{0.0f};
  glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 _localScale{1.0f};
};

// Euler angles (degrees; z first, then x, then y).
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);

}  // namespace platform
