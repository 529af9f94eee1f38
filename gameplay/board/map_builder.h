// Turns one level into board pieces: a floor tile per non-zero cell, a white tile per
// zero cell, the level's objects (the block on its start cell among them) and a ring
// of boundary pieces one cell outside the board. Every floor tile is reported before
// any object, so the controller's grid is complete when it learns of the block.
//
// Placement assumes the factory's parents sit at the world origin unturned, unscaled.
#pragma once

#include <glm/glm.hpp>

#include "levels/map_data.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"

namespace Gameplay {

class CameraHelper;
class ObjectFactory;
class Tile;

class MapBuilder : public platform::Component {
 public:
  platform::Event<platform::GameObject*, Data::ObjectType> OnMapObjectAdded;
  platform::Event<Tile*> OnMapTileAdded;
  ObjectFactory* Factory = nullptr;                 // set with the scene
  Gameplay::CameraHelper* CameraHelper = nullptr;  // set with the scene

  // Keeps the level and the rotation (degrees; 90 and 270 swap width and height) and
  // sizes the camera. Call before Load. A board beyond Data::MapData::MaxSide cells
  // a side (in its size or its matrix) raises Utils::OverflowError, as the loader
  // does for a file.
  void Init(const Data::MapData& mapData, int rotate);
  // Floor and white tiles, then the objects, then the boundary ring. Raises what the
  // factory raises (an object type without a template), and OverflowError for an
  // object whose cell is no int; pieces made so far stay.
  void Load();
  // Destroys every piece of the board, the block included.
  void Clear();

  const Data::MapData& MapData() const { return _mapData; }
  int MapWidth() const { return _mapWidth; }    // cells, after rotation
  int MapHeight() const { return _mapHeight; }  // cells, after rotation

  // World centre of level cell (c, r) on a w x h board; rows from the top.
  static glm::vec3 CellCenter(int c, int r, int w, int h);

 private:
  void loadTiles();
  void loadObjects();
  void loadBoundary();
  // Lifts `p` by half the piece's box-collider height, so the piece rests on y = p.y.
  static void restOnFloor(platform::GameObject& piece, glm::vec3& p);

  Data::MapData _mapData;
  int _rotate = 0;     // degrees
  int _mapWidth = 0;   // cells
  int _mapHeight = 0;  // cells
};

}  // namespace Gameplay
