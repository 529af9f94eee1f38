// Sizes the board camera's view to the board and nudges the view when a move is
// refused. It sits on the camera rig: moving the rig moves the view, and the rig rests
// at local (0, 0, 0).
#pragma once

#include <glm/glm.hpp>

#include "platform/render/camera.h"
#include "platform/core/game_object.h"

namespace Gameplay {

class CameraHelper : public platform::Component {
 public:
  static constexpr float WidePad = 8.3f;    // world units beside the board, aspect > 0.7
  static constexpr float NarrowPad = 4.8f;  // aspect <= 0.7
  static constexpr float TallPad = 4.0f;    // tall screens (see Utils::LayoutHelper)
  static constexpr float WideAspect = 0.7f;
  static constexpr float NudgeDistance = 0.1f;
  static constexpr float NudgeSeconds = 0.3f;  // each way

  platform::Camera* Camera = nullptr;  // set with the scene

  // The vertical field of view that shows the board's width plus the pad, never
  // below MinimumCameraSize. The height is accepted and not used.
  void SetSize(int mapWidth, int mapHeight);
  // Moves the rig a little against `dir` and back.
  void EffectCubeMoveFail(const glm::vec3& dir);

  // The field of view SetSize picks, for a camera `distance` from the origin.
  static float FieldOfViewFor(int mapWidth, float aspect, float distance, bool tallScreen);
};

}  // namespace Gameplay
