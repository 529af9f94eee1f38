/*
 * Holds each engine's cameras in one registry and does the maths between world space and the
 * screen. Awake enters a camera and OnDestroy takes it out; main() and allCameras() read what
 * those two leave behind. On the maths side, aspect() shapes ProjectionMatrix, which follows
 * ViewMatrix in WorldToScreenPoint, and ScreenToWorldPoint walks the same path backwards.
 */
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

// The viewport in (unrounded) screen pixels: x, y, width, height.
glm::vec4 ViewportPixels(const glm::vec4& rect) {
  const float sw = static_cast<float>(Screen::width());
  const float sh = static_cast<float>(Screen::height());
  return {rect.x * sw, rect.y * sh, rect.z * sw, rect.w * sh};
}

}  // namespace

// A positive set value wins; otherwise the viewport's share of the screen decides. A rect of half
// the width on a 1920 x 1080 screen gives 960 / 1080, about 0.89. A screen or rect without area
// gives 1, so nothing divides by zero.
float Camera::aspect() const {
  if (_aspect > 0.0f) return _aspect;
  const float w = static_cast<float>(Screen::width()) * _rect.z;
  const float h = static_cast<float>(Screen::height()) * _rect.w;
  return h > 0.0f && w > 0.0f ? w / h : 1.0f;
}

// Rounds the edges, not the width, so neighbouring viewports meet without a gap. On a screen 101
// pixels wide, two halves share the edge 51 and come out 51 and 50 wide.
glm::ivec4 Camera::pixelRect() const {
  const float sw = static_cast<float>(Screen::width());
  const float sh = static_cast<float>(Screen::height());
  const int x0 = static_cast<int>(std::lround(std::clamp(_rect.x, 0.0f, 1.0f) * sw));
  const int y0 = static_cast<int>(std::lround(std::clamp(_rect.y, 0.0f, 1.0f) * sh));
  const int x1 = static_cast<int>(std::lround(std::clamp(_rect.x + _rect.z, 0.0f, 1.0f) * sw));
  const int y1 = static_cast<int>(std::lround(std::clamp(_rect.y + _rect.w, 0.0f, 1.0f) * sh));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

const std::vector<Camera*>& Camera::allCameras() {
  static const std::vector<Camera*> kNone;
  return Engine::HasCurrent() ? Registry().cameras : kNone;
}

void Camera::Awake() {
  auto& reg = Registry();
  // A repeated Awake must not list the camera twice, or it would be drawn twice.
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
  // The chosen camera is returned even while disabled; only the tagged ones below must be active
  // and enabled.
  if (reg.chosenPtr && reg.chosen.IsAlive()) return reg.chosenPtr;
  for (Camera* c : reg.cameras) {
    if (c->_taggedMain && c->isActiveAndEnabled() && !c->gameObject().IsDestroyed()) return c;
  }
  return nullptr;
}

// Passing null drops the choice, and main() goes back to looking for a tagged camera.
void Camera::SetMain(Camera* camera) {
  auto& reg = Registry();
  reg.chosen = ObjectRef<Camera>(camera);
  reg.chosenPtr = camera;
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = gameObject().transform();
  // Only position and rotation go in: the object's scale must not stretch the view.
  const glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
  const float a = aspect();
  if (_orthographic) {
    // The size is half the height: size 5 at aspect 2 shows 20 units by 10.
    return glm::orthoLH_NO(-_orthographicSize * a, _orthographicSize * a, -_orthographicSize, _orthographicSize, _near,
                           _far);
  }
  return glm::perspectiveLH_NO(glm::radians(_fieldOfView), a, _near, _far);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = ProjectionMatrix() * view;
  // In perspective, w is 0 for a point level with the camera, so 1 stands in to avoid dividing by
  // zero. A point behind the camera still gets x and y; its negative z tells it apart.
  const float w = clip.w != 0.0f ? clip.w : 1.0f;
  const glm::vec2 ndc(clip.x / w, clip.y / w);
  const glm::vec4 r = ViewportPixels(_rect);
  return {r.x + (ndc.x + 1.0f) * 0.5f * r.z, r.y + (ndc.y + 1.0f) * 0.5f * r.w, view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  const glm::vec4 r = ViewportPixels(_rect);
  const float nx = (screen.x - r.x) / std::max(1.0f, r.z) * 2.0f - 1.0f;
  const float ny = (screen.y - r.y) / std::max(1.0f, r.w) * 2.0f - 1.0f;
  // Half the height seen at that distance: 60 degrees at distance 10 gives 10 * tan(30), about
  // 5.77. An orthographic view is the same height at any distance.
  const float halfH = _orthographic ? _orthographicSize : screen.z * std::tan(glm::radians(_fieldOfView) * 0.5f);
  const glm::vec3 local(nx * halfH * aspect(), ny * halfH, screen.z);
  return glm::vec3(glm::inverse(ViewMatrix()) * glm::vec4(local, 1.0f));
}

}  // namespace platform
