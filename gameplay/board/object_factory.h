// Makes every board piece from its template: floor tiles, white tiles and boundary
// pieces under the tile parent, the level's objects under the objects parent.
#pragma once

#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "levels/map_data.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace Gameplay {

class Tile;

class ObjectFactory : public platform::Component {
 public:
  // The template of one object type.
  struct ObjectTemplate {
    Data::ObjectType Type = Data::ObjectType::Box;
    platform::Template Template;
  };

  // Set up with the scene (see templates_board.h).
  platform::Template TileTemplate;          // carries a Tile
  platform::Template WhiteTileTemplate;
  platform::Template BoundaryTemplate;
  platform::Template BoundaryEdgeTemplate;  // the corners of the ring
  std::vector<ObjectTemplate> ObjectTemplates;
  platform::GameObject* TileParent = nullptr;
  platform::GameObject* ObjectsParent = nullptr;

  // gridPosition is the level cell without the margin.
  Tile* NewTile(glm::ivec2 gridPosition, int id);
  platform::GameObject* NewWhiteTile();
  platform::GameObject* NewBoundaryTile(bool isEdge);
  // Raises InvalidOperationError when no template is registered for `type`.
  platform::GameObject* NewObject(Data::ObjectType type);
  // Destroys every child of both parents.
  void Clear();

  // The entry for `type`, from the cache once it has been found in the list.
  const ObjectTemplate& GetObjectTemplate(Data::ObjectType type);

 private:
  std::map<Data::ObjectType, ObjectTemplate> _cache;
};

// Copies a template under a parent; raises InvalidOperationError naming the template
// when it is not registered, so a scene set-up mistake stops the build at once.
platform::GameObject* InstantiateOrThrow(const platform::Template& piece, platform::GameObject* parent);

}  // namespace Gameplay
