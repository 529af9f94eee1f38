#include "gameplay/board/camera_helper.h"

#include <algorithm>
#include <cmath>

#include "app/constants.h"
#include "platform/tween/tween.h"
#include "ui/layout_helper.h"

namespace Gameplay {

namespace {
constexpr float kRadiansToDegrees = 57.29578f;
}

float CameraHelper::FieldOfViewFor(int mapWidth, float aspect, float distance, bool tallScreen) {
  float pad = aspect > WideAspect ? WidePad : NarrowPad;
  if (tallScreen) pad = TallPad;
  const float halfWidth = (pad + C::GameplayConfig::TileWidth * static_cast<float>(mapWidth)) / (2.0f * aspect);
  const float fov = 2.0f * std::atan(halfWidth / distance) * kRadiansToDegrees;
  return std::max(fov, C::GameplayConfig::MinimumCameraSize);
}

void CameraHelper::SetSize(int mapWidth, int /*mapHeight*/) {
  if (!Camera) return;
  // The distance is the main camera's, as the board is framed for it; the helper's
  // own camera stands in when no camera is tagged main.
  platform::Camera* main = platform::Camera::main();
  const float distance = glm::length((main ? main : Camera)->transform().position());
  Camera->SetFieldOfView(
      FieldOfViewFor(mapWidth, Camera->aspect(), distance, Utils::LayoutHelper::IsSpecialResolution()));
}

void CameraHelper::EffectCubeMoveFail(const glm::vec3& dir) {
  platform::Sequence nudge = platform::Tweens::NewSequence();
  nudge.Append(platform::Tweens::LocalMove(transform(), -NudgeDistance * dir, NudgeSeconds))
      .Append(platform::Tweens::LocalMove(transform(), glm::vec3(0.0f), NudgeSeconds));
  nudge.SetTarget(gameObject());
}

}  // namespace Gameplay
