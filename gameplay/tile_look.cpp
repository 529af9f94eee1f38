#include "gameplay/tile_look.h"

#include "app/constants.h"
#include "gameplay/tile.h"

namespace Gameplay {

namespace {
constexpr float kLayerLift = 0.001f;  // keeps the flat sprite clear of the face under it
}

void TileLook::Update() {
  if (_tile && _tile->IsCollected() != _painted) apply(_tile->IsCollected());
}

void TileLook::apply(bool painted) {
  _painted = painted;
  if (!_tile) return;
  const float height = C::GameplayConfig::TileHeight;
  const float sink = painted ? 0.0f : SunkDepth;
  if (_tile->Body) {
    // The top face moves down by `sink`; the bottom stays where it was.
    platform::Transform& body = _tile->Body->transform();
    body.SetLocalScale({C::GameplayConfig::TileWidth, height - sink, C::GameplayConfig::TileWidth});
    body.SetLocalPosition({0.0f, -sink / 2.0f, 0.0f});
  }
  if (_tile->Layer) {
    _tile->Layer->SetSprite(painted ? RaisedSprite : SocketSprite);
    glm::vec3 p = _tile->Layer->transform().localPosition();
    p.y = height / 2.0f - sink + kLayerLift;
    _tile->Layer->transform().SetLocalPosition(p);
  }
}

}  // namespace Gameplay
