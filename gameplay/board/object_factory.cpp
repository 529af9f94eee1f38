/*
 * Copies board pieces through one shared helper, so callers get a non-null object or an exception.
 * Object types are first resolved to a template by a lookup that remembers its hits. No list of
 * pieces is kept: Clear finds them as children of the two parents.
 */
#include "gameplay/board/object_factory.h"

#include "gameplay/tile.h"
#include "platform/core/engine.h"
#include "util/errors.h"

namespace Gameplay {

using platform::GameObject;

GameObject* InstantiateOrThrow(const platform::Template& piece, GameObject* parent) {
  GameObject* copy = piece ? piece.Instantiate(parent) : nullptr;
  if (!copy) throw Utils::InvalidOperationError("no template \"" + piece.name + "\"");
  return copy;
}

Tile* ObjectFactory::NewTile(glm::ivec2 gridPosition, int id) {
  GameObject* copy = InstantiateOrThrow(TileTemplate, TileParent);
  Tile* tile = copy->GetComponent<Tile>();
  // The copy is already under TileParent when this throws, and stays there until Clear.
  if (!tile) throw Utils::InvalidOperationError("template \"" + TileTemplate.name + "\" carries no Tile");
  tile->Init(gridPosition, id);
  return tile;
}

GameObject* ObjectFactory::NewWhiteTile() { return InstantiateOrThrow(WhiteTileTemplate, TileParent); }

GameObject* ObjectFactory::NewBoundaryTile(bool isEdge) {
  return InstantiateOrThrow(isEdge ? BoundaryEdgeTemplate : BoundaryTemplate, TileParent);
}

GameObject* ObjectFactory::NewObject(Data::ObjectType type) {
  return InstantiateOrThrow(GetObjectTemplate(type).Template, ObjectsParent);
}

const ObjectFactory::ObjectTemplate& ObjectFactory::GetObjectTemplate(Data::ObjectType type) {
  for (const ObjectTemplate& entry : ObjectTemplates) {
    if (auto hit = _cache.find(type); hit != _cache.end()) return hit->second;
    // The first entry listed for a type wins. The cache stores a copy, so later edits to that
    // entry go unseen; the returned reference stays valid as the map grows.
    if (entry.Type == type) return _cache.emplace(type, entry).first->second;
  }
  throw Utils::InvalidOperationError();
}

void ObjectFactory::Clear() {
  for (GameObject* parent : {TileParent, ObjectsParent}) {
    if (!parent) continue;
    // Destroys land at the end of the frame; switching the pieces off now keeps a
    // frame that rebuilds the board from drawing the old and the new one together.
    const std::vector<GameObject*> children = parent->children();
    for (GameObject* child : children) {
      child->SetActive(false);
      parent->engine().Destroy(child);
    }
  }
}

}  // namespace Gameplay
