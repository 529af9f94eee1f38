/*
 * Keeps a floor tile's collected flag and its body colour in step, so that painting and undoing
 * change both together, and plays the tile's delayed entrance.
 */
#include "gameplay/tile.h"

#include "app/constants.h"
#include "gameplay/tile_grid.h"
#include "platform/tween/tween.h"

namespace Gameplay {

using platform::Routine;

void Tile::Init(glm::ivec2 gridPosition, int id) {
  // Level cell (0, 0) becomes grid position (2, 2).
  _gridPosition = gridPosition + glm::ivec2(TileGrid::Margin);
  _id = id;
  _isCollected = false;
  // Read before any paint: calling Init on a painted tile would make the paint the colour that
  // Unpaint restores.
  if (Body) _floorColor = Body->material()->color();
}

void Tile::Unpaint() {
  if (Body) Body->material()->SetColor(_floorColor);
  _isCollected = false;
}

void Tile::ChangeColor(const glm::vec4& color) {
  if (Body) Body->material()->SetColor(color);
  _isCollected = true;
}

Routine Tile::Show(float timeDelay) {
  const platform::ObjectRef<Tile> self(this);
  co_yield platform::WaitForSeconds{timeDelay};
  if (!self) co_return;  // the board was cleared while we waited
  const float duration = C::GameplayConfig::TimeTileShowInSeconds;
  glm::vec3 p = transform().position();
  p.y = -1.0f;
  transform().SetPosition(p);
  platform::Tweens::MoveY(transform(), 0.0f, duration);
  if (Body) platform::Tweens::Fade(*Body, 1.0f, duration);
  // The fade is given a material, so the tile's object is named as its target.
  if (Layer) platform::Tweens::Fade(Layer->material(), 1.0f, duration).SetTarget(gameObject());
}

}  // namespace Gameplay
