#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/render/screen.h"

namespace platform {
namespace {

// The cameras of one engine, in creation order.
struct CameraRegistry {
  std::vector<Camera*> cameras;
  ObjectRef<Camera> chosen;
  Camera* chosenPtr = nullptr;  // guards against a camera removed while its object lives
};

CameraRegistry& Registry() { return Engine::Current().Service<CameraRegistry>(); }

}  // namespace

float Camera::aspect() const {
  if (_aspect > 0.0f) return _aspect;
  const int h = Screen::height();
  return h > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(h) : 1.0f;
}

void Camera::Awake() {
  auto& reg = Registry();
  if (std::find(reg.cameras.begin(), reg.cameras.end(), this) == reg.cameras.end()) reg.cameras.push_back(this);
}

void Camera::OnDestroy() {
  if (!Engine::HasCurrent()) return;
  auto& reg = Registry();
  reg.cameras.erase(std::remove(reg.cameras.begin(), reg.cameras.end(), this), reg.cameras.end());
  if (reg.chosenPtr == this) {
    reg.chosen = ObjectRef<Camera>();
    reg.chosenPtr = nullptr;
  }
}

Camera* Camera::main() {
  if (!Engine::HasCurrent()) return nullptr;
  auto& reg = Registry();
  if (reg.chosenPtr && reg.chosen.IsAlive()) return reg.chosenPtr;
  for (Camera* c : reg.cameras) {
    if (c->_taggedMain && c->isActiveAndEnabled() && !c->gameObject().IsDestroyed()) return c;
  }
  return nullptr;
}

void Camera::SetMain(Camera* camera) {
  auto& reg = Registry();
  reg.chosen = ObjectRef<Camera>(camera);
  reg.chosenPtr = camera;
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = gameObject().transform();
  const glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
  const float a = aspect();
  if (_orthographic) {
    return glm::orthoLH_NO(-_orthographicSize * a, _orthographicSize * a, -_orthographicSize, _orthographicSize, _near,
                           _far);
  }
  return glm::perspectiveLH_NO(glm::radians(_fieldOfView), a, _near, _far);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = ProjectionMatrix() * view;
  const float w = clip.w != 0.0f ? clip.w : 1.0f;
  const glm::vec2 ndc(clip.x / w, clip.y / w);
  return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(Screen::width()),
          (ndc.y + 1.0f) * 0.5f * static_cast<float>(Screen::height()), view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  const float nx = screen.x / static_cast<float>(std::max(1, Screen::width())) * 2.0f - 1.0f;
  const float ny = screen.y / static_cast<float>(std::max(1, Screen::height())) * 2.0f - 1.0f;
  const float halfH = _orthographic ? _orthographicSize : screen.z * std::tan(glm::radians(_fieldOfView) * 0.5f);
  const glm::vec3 local(nx * halfH * aspect(), ny * halfH, screen.z);
  return glm::vec3(glm::inverse(ViewMatrix()) * glm::vec4(local, 1.0f));
}

}  // namespace platform
