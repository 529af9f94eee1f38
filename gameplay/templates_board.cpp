/*
 * Makes the board's pieces through factories registered by name, and assembles the scene objects
 * that use them. A piece is a root carrying its collider and logic, with anything drawn hung on
 * child objects, so root scale and offsets stay in world units. MakeBoardRig registers the
 * templates first, then creates parents, cameras, factory and builder in that order, because the
 * later steps are handed pointers to the earlier ones. Badges tie the two halves together: tiles
 * put them on the hint layer, which one camera leaves out and the other draws alone.
 */
#include "gameplay/templates_board.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/constants.h"
#include "gameplay/board/camera_helper.h"
#include "gameplay/board/map_builder.h"
#include "gameplay/board/map_object.h"
#include "gameplay/board/object_factory.h"
#include "gameplay/box.h"
#include "gameplay/hint_number.h"
#include "gameplay/tile.h"
#include "gameplay/tile_look.h"
#include "platform/render/collider.h"
#include "platform/render/layers.h"
#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/core/scene.h"

namespace Gameplay {

using platform::GameObject;
namespace Config = C::GameplayConfig;

namespace {

constexpr float kLayerLift = 0.001f;  // keeps a flat sprite clear of the face under it

GameObject* NewObject(const char* name, GameObject* parent) {
  return platform::Engine::Current().CreateObject(name, parent);
}

// Each call makes a new material, so the "_Alpha" written for the block isn't written to a
// material handed to another piece.
std::shared_ptr<platform::Material> Solid(const glm::vec4& color) {
  auto m = std::make_shared<platform::Material>("Standard");
  m->SetColor(color);
  return m;
}

// A "cube" mesh scaled to `size`, on a child so the piece itself keeps scale 1.
platform::MeshRenderer* AddBody(GameObject& piece, const glm::vec3& size, const glm::vec4& color) {
  GameObject* body = NewObject("Body", &piece);
  body->transform().SetLocalScale(size);
  return body->AddComponent<platform::MeshRenderer>("cube", Solid(color));
}

// A sprite lying flat `height` above the piece's origin, facing up.
platform::SpriteRenderer* AddFlatSprite(GameObject& piece, const std::string& sprite, float height, float width) {
  GameObject* layer = NewObject("Layer", &piece);
  layer->transform().SetLocalPosition({0.0f, height + kLayerLift, 0.0f});
  layer->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});  // front face (-z) up
  layer->transform().SetLocalScale({width, width, 1.0f});
  return layer->AddComponent<platform::SpriteRenderer>(sprite);
}

// The hint badge: a number lying on the tile, hidden until a hint sets it.
HintNumber* AddHintBadge(GameObject& piece, float height) {
  // AddFlatSprite adds kLayerLift once more, so the badge lies 0.002 above the tile's face while
  // the socket sprite lies at 0.001; with equal lifts the two would share a plane.
  platform::SpriteRenderer* sprite = AddFlatSprite(piece, "hint/number_1", height + kLayerLift, 0.72f);
  GameObject& badge = sprite->gameObject();
  badge.SetName("HintNumber");
  // Set by name, which is why RegisterBoardTemplates names the layer before it registers the tile
  // factory.
  badge.SetLayer(BoardTemplates::HintLayerName);
  sprite->SetSortingOrder(2);
  std::vector<std::string> numbers;
  std::vector<std::string> normals;
  // The two lists run in parallel from number 1, so index n - 1 holds number n: index 0 is
  // "hint/number_1", index 8 "hint/number_9".
  for (int n = 1; n <= BoardTemplates::HintNumbers; ++n) {
    numbers.push_back("hint/number_" + std::to_string(n));
    normals.push_back("hint/number_" + std::to_string(n) + "_normal");
  }
  auto* hint = badge.AddComponent<HintNumber>(sprite, std::move(numbers), std::move(normals));
  badge.SetActive(false);
  return hint;
}

GameObject* MakeFloorTile(GameObject* parent) {
  const glm::vec3 size{Config::TileWidth, Config::TileHeight, Config::TileWidth};
  GameObject* piece = NewObject(BoardTemplates::FloorTile, parent);
  piece->AddComponent<platform::BoxCollider>(size);
  auto* tile = piece->AddComponent<Tile>();
  tile->Body = AddBody(*piece, size, BoardTemplates::FloorColor);
  // The body is centred on the piece's origin, so its top face is at half the height; the badge
  // starts from the same level.
  tile->Layer = AddFlatSprite(*piece, TileLook::SocketSprite, size.y / 2.0f, Config::TileWidth);
  tile->HintNumber = AddHintBadge(*piece, size.y / 2.0f);
  // Added last, since it is handed the tile, whose Body, Layer and HintNumber are set by now.
  piece->AddComponent<TileLook>(tile);
  return piece;
}

GameObject* MakeWhiteTile(GameObject* parent) {
  // Same footprint as a floor tile at a height of 0.02, but with no Tile component, so a lookup
  // for one on this piece finds none.
  const glm::vec3 size{Config::TileWidth, BoardTemplates::WhiteTileHeight, Config::TileWidth};
  GameObject* piece = NewObject(BoardTemplates::WhiteTile, parent);
  piece->AddComponent<platform::BoxCollider>(size);
  // Nothing drawn: the backdrop shows through, so a hole reads as a gap in the board.
  return piece;
}

// Unturned, a boundary piece runs along z; the builder turns the top and bottom rows.
GameObject* MakeBoundary(const char* name, float length, GameObject* parent) {
  // The length goes on z: a straight piece passes TileWidth, while a corner passes
  // BoundaryTileWidth and so comes out square.
  const glm::vec3 size{Config::BoundaryTileWidth, BoardTemplates::BoundaryHeight, length};
  GameObject* piece = NewObject(name, parent);
  piece->AddComponent<platform::BoxCollider>(size);
  AddBody(*piece, size, BoardTemplates::RimColor);
  return piece;
}

GameObject* MakeCube(GameObject* parent) {
  // Matches the block's half-extents (0.5, 1, 0.5), so rolls keep it on the floor.
  const glm::vec3 size{Config::TileWidth, 2.0f * Config::TileWidth, Config::TileWidth};
  GameObject* piece = NewObject(BoardTemplates::Cube, parent);
  piece->AddComponent<platform::BoxCollider>(size);
  piece->AddComponent<MapObject>();
  auto* box = piece->AddComponent<Box>();
  platform::MeshRenderer* body = AddBody(*piece, size, Config::Color1);
  body->material()->SetFloat("_Alpha", 1.0f);
  // The renderer sits on the "Body" child, not on the piece, so the box has to be handed it.
  box->SetMeshRenderer(body);
  return piece;
}

// The level's other objects change nothing in play, so they draw nothing: a mark on a
// tile would read as a goal.
platform::Templates::Factory Marker(const char* name) {
  // Captures the pointer, not the characters, so `name` must outlive the registration; the
  // BoardTemplates constants last for the whole program.
  return [name](GameObject* parent) {
    const glm::vec3 size{BoardTemplates::MarkerWidth, BoardTemplates::MarkerHeight, BoardTemplates::MarkerWidth};
    GameObject* piece = NewObject(name, parent);
    piece->AddComponent<platform::BoxCollider>(size);
    piece->AddComponent<MapObject>();
    return piece;
  };
}

void RegisterOnce(const char* name, platform::Templates::Factory factory) {
  // The first registration of a name wins: a different factory for a piece has to be registered
  // before this runs.
  if (!platform::Templates::Has(name)) platform::Templates::Register(name, std::move(factory));
}

}  // namespace

void RegisterBoardTemplates() {
  platform::Layers::SetLayerName(BoardTemplates::HintLayer, BoardTemplates::HintLayerName);
  RegisterOnce(BoardTemplates::FloorTile, MakeFloorTile);
  RegisterOnce(BoardTemplates::WhiteTile, MakeWhiteTile);
  // A factory takes only the parent, so the lambda fixes the name and length that MakeBoundary
  // also needs.
  RegisterOnce(BoardTemplates::Boundary, [](GameObject* parent) {
    return MakeBoundary(BoardTemplates::Boundary, Config::TileWidth, parent);
  });
  RegisterOnce(BoardTemplates::BoundaryCorner, [](GameObject* parent) {
    return MakeBoundary(BoardTemplates::BoundaryCorner, Config::BoundaryTileWidth, parent);
  });
  RegisterOnce(BoardTemplates::Cube, MakeCube);
  // Marker runs here once and returns the factory; no piece exists until that factory is called.
  RegisterOnce(BoardTemplates::EndPoint, Marker(BoardTemplates::EndPoint));
  RegisterOnce(BoardTemplates::Grid, Marker(BoardTemplates::Grid));
  RegisterOnce(BoardTemplates::ColorGrid, Marker(BoardTemplates::ColorGrid));
  RegisterOnce(BoardTemplates::PlusGrid, Marker(BoardTemplates::PlusGrid));
}

BoardRig MakeBoardRig(GameObject* parent) {
  // Comes first because the factory below refers to its templates by name alone.
  RegisterBoardTemplates();
  BoardRig rig;
  rig.Root = NewObject("Board", parent);
  rig.TileParent = NewObject("Tiles", rig.Root);
  rig.ObjectsParent = NewObject("Objects", rig.Root);
  rig.CameraRig = NewObject("CameraRig", rig.Root);

  GameObject* camera = NewObject("Main Camera", rig.CameraRig);
  // The sine and cosine take radians, while the Euler angles below take degrees. At 20 units and
  // 60 degrees the camera lands at y = 17.32, z = -10, and the same 60-degree tilt points it back
  // at the rig's origin. Changing the pitch in only one of the two places would aim it off the
  // board's centre.
  const float pitch = glm::radians(BoardCameraPitch);
  camera->transform().SetLocalPosition(
      {0.0f, BoardCameraDistance * std::sin(pitch), -BoardCameraDistance * std::cos(pitch)});
  camera->transform().SetLocalEulerAngles({BoardCameraPitch, 0.0f, 0.0f});
  rig.Camera = camera->AddComponent<platform::Camera>(true);
  // Without this exclusion the main camera would draw the badges too, depth-tested against the
  // block.
  rig.Camera->SetCullingMask(platform::LayerMask::Everything().Without(BoardTemplates::HintLayer));

  // Given no offset of its own, so it follows every move and turn of the main camera and the
  // badges stay over their tiles.
  GameObject* badges = NewObject("Badge Camera", camera);
  rig.BadgeCamera = badges->AddComponent<platform::Camera>(false);
  rig.BadgeCamera->SetCullingMask(platform::LayerMask::Of(BoardTemplates::HintLayer));
  rig.BadgeCamera->SetClearFlags(platform::CameraClearFlags::Depth);
  // Taken from the main camera's depth rather than a fixed number, so it stays one step later in
  // the drawing order whatever that depth is.
  rig.BadgeCamera->SetDepth(rig.Camera->depth() + 1.0f);
  rig.BadgeCamera->SetEnabled(false);

  rig.CameraHelper = rig.CameraRig->AddComponent<Gameplay::CameraHelper>();
  rig.CameraHelper->Camera = rig.Camera;

  rig.Factory = rig.Root->AddComponent<ObjectFactory>();
  rig.Factory->TileTemplate = {BoardTemplates::FloorTile};
  rig.Factory->WhiteTileTemplate = {BoardTemplates::WhiteTile};
  rig.Factory->BoundaryTemplate = {BoardTemplates::Boundary};
  rig.Factory->BoundaryEdgeTemplate = {BoardTemplates::BoundaryCorner};
  // The block comes from the same table as the markers, so a level places it like its other
  // objects, by type.
  rig.Factory->ObjectTemplates = {
      {Data::ObjectType::Box, {BoardTemplates::Cube}},
      {Data::ObjectType::ExitPoint, {BoardTemplates::EndPoint}},
      {Data::ObjectType::Normal, {BoardTemplates::Grid}},
      {Data::ObjectType::Color, {BoardTemplates::ColorGrid}},
      {Data::ObjectType::Plus, {BoardTemplates::PlusGrid}},
  };
  rig.Factory->TileParent = rig.TileParent;
  rig.Factory->ObjectsParent = rig.ObjectsParent;

  rig.Builder = rig.Root->AddComponent<MapBuilder>();
  // Assigned after AddComponent has constructed the builder, so its constructor can't rely on
  // Factory or CameraHelper.
  rig.Builder->Factory = rig.Factory;
  rig.Builder->CameraHelper = rig.CameraHelper;
  // The rig holds plain pointers, so copying it makes no second board and dropping it destroys
  // nothing.
  return rig;
}

}  // namespace Gameplay
