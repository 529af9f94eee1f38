// The player's block (the cube): 1 x 1 x 2 cells, rolling 90 degrees over a bottom
// edge per accepted swipe. Its logical state (cells and flags) follows the shared
// rules in box_rules.h; this component turns the transform to match and plays the
// refused-move tilt, the landing squash and the drop-in.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "gameplay/box_rules.h"
#include "platform/core/game_object.h"
#include "platform/render/renderer.h"
#include "platform/core/routine.h"
#include "platform/tween/tween.h"

namespace Gameplay {

class Tile;
class TileGrid;

class Box : public platform::Component {
 public:
  using Direction = Gameplay::Direction;

  // Degrees and degrees per second of the refused-move tilt.
  static constexpr float FakeMoveAngle = 7.0f;
  static constexpr float FakeMoveSpeed = 30.0f;

  // The body, whose material has the colour and "_Alpha"; set by the block's template.
  void SetMeshRenderer(platform::MeshRenderer* renderer) { _meshRenderer = renderer; }
  platform::MeshRenderer* meshRenderer() const { return _meshRenderer; }

  // mapPosition is the start cell (x, 0, z) without the grid margin. Leaves the block
  // standing with isLeft set, then hide()s it. The transform it finds is its rest on
  // the start cell, from which Rest places every other pose.
  void Init(glm::ivec3 mapPosition);
  // Draws the block at rest in `pose` (grid cells, with the margin): position, turn
  // and half-extents follow from the pose alone, any squash is dropped. Rebuilding the
  // block from a state this way gives the picture the rolls to it gave.
  void Rest(const BoxRules::Pose& pose);
  void hide();
  void ChangeColor(const glm::vec4& color);

  // The move test: true when every cell the block would cover after rolling `dir`
  // holds a tile; those tiles are then appended to `tiles` in the rules' order.
  // Nothing is appended on false. Raises InvalidOperationError for a vector that is
  // not one of the four unit directions.
  bool CanMove(const TileGrid& grids, const glm::vec3& dir, std::vector<Tile*>& tiles) const;

  // One roll (run it and wait for its end). The cell and flags change as it starts;
  // the transform turns at SpeedBoxMove each frame until exactly 90 degrees.
  // The direction is checked here, so a bad vector raises before any sequence runs.
  platform::Routine Move(const glm::vec3& direction);
  platform::Routine Roll(Direction dir);
  // The refused-move tilt; leaves the transform exactly as it found it.
  platform::Routine FakeMove(const glm::vec3& direction);
  platform::Routine Tilt(Direction dir);
  // The landing squash: out and back to the block's rest scale. A squash still
  // running is replaced, so quick landings never add up.
  void EffectMoveFinish();
  glm::vec3 RestScale() const { return _restScale; }
  // Drops the block in from above and fades "_Alpha" to 1.
  platform::Routine Show(float timeDelay);

  glm::ivec3 GridPosition() const { return {_pose.ref.x, 0, _pose.ref.z}; }  // grid element [z][x]
  glm::ivec3 GridPositionOld() const { return _gridPositionOld; }
  // The logical state as the shared rules see it.
  const BoxRules::Pose& Pose() const { return _pose; }
  bool IsLandscape() const { return _pose.isLandscape; }
  bool IsUp() const { return _pose.isUp; }
  bool IsLeft() const { return _pose.isLeft; }
  glm::vec3 HalfExtents() const { return _size; }  // along world x, y, z
  glm::vec3 Pivot() const { return _pivot; }       // of the current or last roll
  glm::vec3 Axis() const { return _axis; }

 private:
  // Pivot and axis for a roll towards `dir` from the current half-extents; returns
  // the sign of the turn that carries the top towards `dir`.
  float TakePivot(Direction dir);

  platform::MeshRenderer* _meshRenderer = nullptr;
  BoxRules::Pose _pose;  // cells and flags; the rules alone change it
  glm::ivec3 _gridPositionOld{0};
  glm::vec3 _size{0.5f, 1.0f, 0.5f};  // half-extents, world units; standing
  glm::vec3 _axis{0.0f};
  glm::vec3 _pivot{0.0f};
  // The rest on the start cell, standing, as Init found it.
  BoxRules::Cell _homeCell;
  glm::vec3 _homePosition{0.0f};
  glm::quat _homeRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 _restScale{1.0f};
  platform::Sequence _squash;
};

}  // namespace Gameplay
