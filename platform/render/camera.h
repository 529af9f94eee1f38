// A perspective (or orthographic) camera as data. It looks along its object's forward
// (+z turned by the object's rotation) with the object's +y as up; x right, y up, z
// forward is the world's handedness.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/render/layers.h"

namespace platform {

// What a camera clears before it draws.
enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  Camera() = default;
  explicit Camera(bool taggedMain) : _taggedMain(taggedMain) {}

  // Vertical field of view, degrees.
  float fieldOfView() const { return _fieldOfView; }
  void SetFieldOfView(float degrees) { _fieldOfView = degrees; }

  // Width / height. Follows the screen's metrics (and the viewport) until set;
  // ResetAspect() follows again.
  float aspect() const;
  void SetAspect(float aspect) { _aspect = aspect; }
  void ResetAspect() { _aspect = 0.0f; }

  // Clip planes, world units from the camera.
  float nearClipPlane() const { return _near; }
  float farClipPlane() const { return _far; }
  void SetNearClipPlane(float d) { _near = d; }
  void SetFarClipPlane(float d) { _far = d; }

  bool orthographic() const { return _orthographic; }
  void SetOrthographic(bool on) { _orthographic = on; }
  float orthographicSize() const { return _orthographicSize; }  // half the view height
  void SetOrthographicSize(float size) { _orthographicSize = size; }

  // The clear colour (with CameraClearFlags::SolidColor).
  const glm::vec4& backgroundColor() const { return _background; }
  void SetBackgroundColor(const glm::vec4& c) { _background = c; }
  CameraClearFlags clearFlags() const { return _clearFlags; }
  void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }

  // Cameras draw in increasing depth; later ones draw over earlier ones. Equal
  // depths draw in creation order.
  float depth() const { return _depth; }
  void SetDepth(float depth) { _depth = depth; }

  // The layers this camera draws.
  LayerMask cullingMask() const { return _cullingMask; }
  void SetCullingMask(LayerMask mask) { _cullingMask = mask; }

  // The part of the screen drawn to, as fractions of the screen (x, y from the
  // bottom-left, width, height); the whole screen by default.
  const glm::vec4& rect() const { return _rect; }
  void SetRect(const glm::vec4& rect) { _rect = rect; }
  // The same in screen pixels, rounded to whole pixels.
  glm::ivec4 pixelRect() const;

  // Tagged as the main camera of its scene.
  bool taggedMain() const { return _taggedMain; }
  void SetTaggedMain(bool tagged) { _taggedMain = tagged; }

  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;
  // World point to screen pixels (origin bottom-left, y up; z = distance along view).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // A screen point (pixels, z = distance from the camera) to world space.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;

  // The camera set by SetMain while it lives, else the first active, enabled camera
  // tagged main in creation order, else none.
  static Camera* main();
  static void SetMain(Camera* camera);
  // Every camera of the current engine, in creation order (enabled or not).
  static const std::vector<Camera*>& allCameras();

  void Awake() override;
  void OnDestroy() override;

 private:
  float _fieldOfView = 60.0f;
  float _aspect = 0.0f;  // 0: from the screen
  float _near = 0.3f;
  float _far = 1000.0f;
  bool _orthographic = false;
  float _orthographicSize = 5.0f;
  glm::vec4 _background{0.0f, 0.0f, 0.0f, 1.0f};
  CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
  float _depth = 0.0f;
  LayerMask _cullingMask = LayerMask::Everything();
  glm::vec4 _rect{0.0f, 0.0f, 1.0f, 1.0f};
  bool _taggedMain = false;
};

}  // namespace platform
