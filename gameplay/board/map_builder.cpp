#include "gameplay/board/map_builder.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "app/constants.h"
#include "gameplay/board/camera_helper.h"
#include "gameplay/board/object_factory.h"
#include "gameplay/box.h"
#include "gameplay/tile.h"
#include "platform/render/collider.h"
#include "util/errors.h"

namespace Gameplay {

using platform::GameObject;
namespace Config = C::GameplayConfig;

namespace {

// A record made in code has not passed the loader's limits; the grid, the tiles and
// the ring are all sized from it.
void CheckBoardSize(const Data::MapData& map) {
  auto beyond = [](std::size_t n) { return n > static_cast<std::size_t>(Data::MapData::MaxSide); };
  bool tooBig = map.Size.x < 0 || map.Size.y < 0 || beyond(static_cast<std::size_t>(map.Size.x)) ||
                beyond(static_cast<std::size_t>(map.Size.y));
  if (map.BoardMatrix) {
    tooBig = tooBig || beyond(map.BoardMatrix->size());
    for (const auto& row : *map.BoardMatrix) tooBig = tooBig || beyond(row.size());
  }
  if (tooBig) {
    throw Utils::OverflowError("board of " + std::to_string(map.Size.x) + " x " + std::to_string(map.Size.y) +
                               " cells is outside 0.." + std::to_string(Data::MapData::MaxSide));
  }
}

// Hundredths of a cell as the int they are truncated to; out of range is refused.
int TruncatedHundredths(float v) {
  if (!(std::fabs(v) < 2.0e9f)) throw Utils::OverflowError("object position beyond the board's coordinates");
  return static_cast<int>(std::trunc(v));
}

}  // namespace

void MapBuilder::Init(const Data::MapData& mapData, int rotate) {
  CheckBoardSize(mapData);
  _mapData = mapData;
  _rotate = rotate;
  if (rotate == 90 || rotate == 270) {
    _mapWidth = mapData.Size.y;
    _mapHeight = mapData.Size.x;
  } else {
    _mapWidth = mapData.Size.x;
    _mapHeight = mapData.Size.y;
  }
  if (CameraHelper) CameraHelper->SetSize(_mapWidth, _mapHeight);
}

void MapBuilder::Load() {
  loadTiles();
  loadObjects();
  loadBoundary();
}

void MapBuilder::Clear() {
  if (Factory) Factory->Clear();
}

glm::vec3 MapBuilder::CellCenter(int c, int r, int w, int h) {
  const float tw = Config::TileWidth;
  return {tw * (static_cast<float>(c) - static_cast<float>(w) / 2.0f) + tw / 2.0f, 0.0f,
          tw * (static_cast<float>(h) / 2.0f - static_cast<float>(r)) - tw / 2.0f};
}

void MapBuilder::restOnFloor(GameObject& piece, glm::vec3& p) {
  if (const auto* collider = piece.GetComponent<platform::BoxCollider>()) p.y += collider->bounds().size.y / 2.0f;
}

void MapBuilder::loadTiles() {
  if (!_mapData.BoardMatrix) return;
  const int w = _mapData.Size.x;
  const int h = _mapData.Size.y;
  const auto& matrix = *_mapData.BoardMatrix;
  for (int r = 0; r < static_cast<int>(matrix.size()); ++r) {
    const auto& row = matrix[static_cast<std::size_t>(r)];
    for (int c = 0; c < static_cast<int>(row.size()); ++c) {
      const std::int32_t v = row[static_cast<std::size_t>(c)];
      glm::vec3 p = CellCenter(c, r, w, h);
      if (v != 0) {
        Tile* tile = Factory->NewTile({c, h - 1 - r}, v);
        tile->transform().SetPosition(p);
        OnMapTileAdded.Invoke(tile);
      } else {
        // White tiles stay out of the grid, so the block can never stand on one.
        GameObject* piece = Factory->NewWhiteTile();
        restOnFloor(*piece, p);
        piece->transform().SetPosition(p);
      }
    }
  }
}

void MapBuilder::loadObjects() {
  if (!_mapData.MainObjects) return;
  const float tw = Config::TileWidth;
  const float d = Config::DesignTileWidth;
  const int w = _mapData.Size.x;
  const int h = _mapData.Size.y;
  for (const auto& o : *_mapData.MainObjects) {
    GameObject* obj = Factory->NewObject(o.Type);
    // Hundredths of a cell, rows from the bottom; the anchor is the bottom-left
    // corner of the object's cell in level pixels (y downwards).
    const float g = o.Position.x * tw * 100.0f / d;
    const float hh = (d * static_cast<float>(h - 1) - (o.Position.y - d)) * tw * 100.0f / d;
    const int cellX = TruncatedHundredths(g) / 100;
    const int cellY = TruncatedHundredths(hh) / 100;

    glm::vec3 p{g / 100.0f - tw * static_cast<float>(w - 1) / 2.0f, Config::TileHeight / 2.0f,
                hh / 100.0f - tw * static_cast<float>(h - 1) / 2.0f};
    restOnFloor(*obj, p);
    obj->transform().SetLocalPosition(p);

    if (o.Type == Data::ObjectType::Box) {
      Box* box = obj->GetComponent<Box>();
      if (!box) throw Utils::NullReferenceError("start point template carries no Box");
      box->Init({cellX, 0, cellY});
    }
    OnMapObjectAdded.Invoke(obj, o.Type);
  }
}

void MapBuilder::loadBoundary() {
  const float pull = (Config::TileWidth - Config::BoundaryTileWidth) / 2.0f;
  const int bw = _mapWidth + 2;
  const int bh = _mapHeight + 2;
  for (int i = 0; i < bw; ++i) {
    for (int j = 0; j < bh; ++j) {
      const bool column = i == 0 || i == bw - 1;
      const bool row = j == 0 || j == bh - 1;
      if (!column && !row) continue;
      glm::vec3 p = CellCenter(i, j, bw, bh);
      GameObject* piece = Factory->NewBoundaryTile(column && row);
      restOnFloor(*piece, p);
      // Pieces are narrower than a cell; pull each against the board's edge. Along
      // the top and bottom rows they lie across, hence the quarter turn.
      if (i == 0) p.x += pull;
      if (i == bw - 1) p.x -= pull;
      if (j == 0) {
        p.z -= pull;
        piece->transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
      }
      if (j == bh - 1) {
        p.z += pull;
        piece->transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
      }
      piece->transform().SetPosition(p);
    }
  }
}

}  // namespace Gameplay
