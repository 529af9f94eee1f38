#include "gameplay/box.h"

#include "app/constants.h"
#include "gameplay/directions.h"
#include "gameplay/tile_grid.h"
#include "platform/core/engine.h"
#include "platform/sdk/haptics.h"
#include "platform/tween/tween.h"

namespace Gameplay {

using platform::ObjectRef;
using platform::Routine;
using platform::WaitForNextFrame;

namespace {
constexpr char kAlpha[] = "_Alpha";
constexpr float kSquash = 0.3f;           // added to x and z, taken from y
constexpr float kSquashSeconds = 0.16f;   // each way
constexpr float kShowStartHeight = 1.5f;  // world height the drop-in starts from
constexpr float kShowEndHeight = 0.685f;
}  // namespace

void Box::Init(glm::ivec3 mapPosition) {
  _pose = BoxRules::Pose{{mapPosition.x + TileGrid::Margin, mapPosition.z + TileGrid::Margin}};  // standing, isLeft
  _homeCell = _pose.ref;
  _homePosition = transform().localPosition();
  _homeRotation = transform().localRotation();
  _restScale = transform().localScale();
  hide();
}

void Box::Rest(const BoxRules::Pose& pose) {
  _pose = pose;
  const BoxRules::CellList cells = BoxRules::Footprint(pose);
  glm::vec2 centre{0.0f};
  for (const BoxRules::Cell& c : cells) centre += glm::vec2(c.x, c.z);
  centre /= static_cast<float>(cells.size());
  const float tw = C::GameplayConfig::TileWidth;
  glm::vec3 p = _homePosition + glm::vec3((centre.x - static_cast<float>(_homeCell.x)) * tw, 0.0f,
                                          (centre.y - static_cast<float>(_homeCell.z)) * tw);
  // Lying, the block is half as high: its centre drops by a quarter of its length.
  glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
  _size = {0.5f, 1.0f, 0.5f};
  if (pose.isLandscape) {
    p.y -= 0.5f;
    const DirectionInfo& d = Directions::Of(pose.isUp ? Direction::Up : Direction::Right);
    turn = glm::angleAxis(glm::radians(90.0f * d.rollSign), d.rollAxis);
    _size = pose.isUp ? glm::vec3(0.5f, 0.5f, 1.0f) : glm::vec3(1.0f, 0.5f, 0.5f);
  }
  if (_squash.IsValid()) _squash.Kill();
  transform().SetLocalPosition(p);
  transform().SetLocalRotation(turn * _homeRotation);
  transform().SetLocalScale(_restScale);
}

void Box::hide() {
  if (_meshRenderer) _meshRenderer->material()->SetFloat(kAlpha, 0.0f);
}

void Box::ChangeColor(const glm::vec4& color) {
  if (_meshRenderer) _meshRenderer->material()->SetColor(color);
}

bool Box::CanMove(const TileGrid& grids, const glm::vec3& dir, std::vector<Tile*>& tiles) const {
  const Direction d = BoxRules::DirectionFromVector(dir);
  const BoxRules::CellList cells = BoxRules::MoveCells(_pose, d);
  Tile* found[2] = {nullptr, nullptr};
  for (int i = 0; i < cells.size(); ++i) {
    found[i] = grids.At(cells[i].x, cells[i].z);
    if (!found[i]) return false;
  }
  tiles.insert(tiles.end(), found, found + cells.size());
  return true;
}

float Box::TakePivot(Direction dir) {
  // The bottom edge on the side the block rolls towards.
  const DirectionInfo& d = Directions::Of(dir);
  _pivot = transform().position() + glm::vec3(d.vector.x * _size.x, -_size.y, d.vector.z * _size.z);
  _axis = d.rollAxis;
  return d.rollSign;
}

Routine Box::Move(const glm::vec3& direction) { return Roll(BoxRules::DirectionFromVector(direction)); }

Routine Box::Roll(Direction dir) {
  // The sequence may be nested in another object's sequence, so it can outlive the
  // block (a restart clears the board mid-roll); it stops touching it then.
  const ObjectRef<Box> self(this);
  _gridPositionOld = GridPosition();
  _pose = BoxRules::Roll(_pose, dir);

  const float sign = TakePivot(dir);
  // A quarter turn about x trades height for depth; about z, height for width.
  if (_axis.x != 0.0f) {
    std::swap(_size.y, _size.z);
  } else {
    std::swap(_size.x, _size.y);
  }

  float turned = 0.0f;
  for (bool last = false; !last;) {
    float step = C::GameplayConfig::SpeedBoxMove * platform::Time::deltaTime();
    if (turned + step >= 90.0f) {
      step = 90.0f - turned;
      last = true;
      platform::Haptics::Impact(platform::HapticStrength::Medium);
    }
    transform().RotateAround(_pivot, _axis, sign * step);
    turned += step;
    co_yield WaitForNextFrame{};
    if (!self) co_return;
  }
}

Routine Box::FakeMove(const glm::vec3& direction) { return Tilt(BoxRules::DirectionFromVector(direction)); }

Routine Box::Tilt(Direction dir) {
  const ObjectRef<Box> self(this);
  co_yield platform::WaitForEndOfFrame{};
  if (!self) co_return;

  const float sign = TakePivot(dir);
  // Local values, so the restore is bit for bit whatever the parents hold.
  const glm::vec3 savedPosition = transform().localPosition();
  const glm::quat savedRotation = transform().localRotation();

  float turned = 0.0f;
  for (bool last = false; !last;) {
    float step = FakeMoveSpeed * platform::Time::deltaTime();
    if (turned + step >= FakeMoveAngle) {
      step = FakeMoveAngle - turned;
      last = true;
    }
    transform().RotateAround(_pivot, _axis, sign * step);
    turned += step;
    co_yield WaitForNextFrame{};
    if (!self) co_return;
  }

  transform().RotateAround(_pivot, _axis, -sign * FakeMoveAngle);
  platform::Haptics::Impact(platform::HapticStrength::Medium);
  co_yield WaitForNextFrame{};
  if (!self) co_return;

  transform().SetLocalPosition(savedPosition);
  transform().SetLocalRotation(savedRotation);
}

void Box::EffectMoveFinish() {
  // From and back to the rest scale: springing back to whatever scale a running squash
  // had reached would grow the block with every quick landing.
  if (_squash.IsValid()) _squash.Kill();
  const glm::vec3 s = _restScale;
  transform().SetLocalScale(s);
  _squash = platform::Tweens::NewSequence();
  _squash.Append(platform::Tweens::Scale(transform(), s + glm::vec3(kSquash, -kSquash, kSquash), kSquashSeconds))
      .Append(platform::Tweens::Scale(transform(), s, kSquashSeconds));
  _squash.SetTarget(gameObject());
}

Routine Box::Show(float timeDelay) {
  const ObjectRef<Box> self(this);
  const float duration = C::GameplayConfig::TimeCubeShowInSeconds;
  co_yield platform::WaitForSeconds{timeDelay - duration / 2.0f};
  if (!self) co_return;
  glm::vec3 p = transform().position();
  p.y = kShowStartHeight;
  transform().SetPosition(p);
  platform::Tweens::MoveY(transform(), kShowEndHeight, duration);
  if (_meshRenderer) platform::Tweens::Fade(*_meshRenderer, kAlpha, 1.0f, duration);
}

}  // namespace Gameplay
