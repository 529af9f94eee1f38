// The board's templates (floor and white tiles, boundary pieces, the block and the
// object markers) as registered factories, and the board's scene assembly: the tile
// and object parents, the camera rig and camera, a factory and a builder wired to
// them.
//
// Looks: a dark slate board on the light backdrop. Unpainted floor is near-black so
// every level colour stands out from it; holes draw nothing, so the backdrop shows
// through them; the rim is a lighter slate, taller than the floor.
//
// The block's body uses the opaque "Standard" shader. Its material carries "_Alpha"
// for the drop-in (Box::Show), but an opaque shader draws at the colour's own alpha
// and ignores "_Alpha", so Box::Init's hide() leaves the block visible: the game never
// runs Show.
#pragma once

#include <glm/glm.hpp>

#include "levels/map_data.h"
#include "platform/render/camera.h"
#include "platform/core/game_object.h"

namespace Gameplay {

class CameraHelper;
class MapBuilder;
class ObjectFactory;

namespace BoardTemplates {
inline constexpr char FloorTile[] = "FloorTile";            // Tile, 1 x TileHeight x 1
inline constexpr char WhiteTile[] = "WhiteTile";            // where the level has no floor
inline constexpr char Boundary[] = "BoundaryTile";          // BoundaryTileWidth wide, 1 long
inline constexpr char BoundaryCorner[] = "BoundaryCorner";  // BoundaryTileWidth square
inline constexpr char Cube[] = "Cube";                      // Box, 1 x 2 x 1, origin at its centre
inline constexpr char EndPoint[] = "EndPoint";              // object markers
inline constexpr char Grid[] = "Grid";
inline constexpr char ColorGrid[] = "ColorGrid";
inline constexpr char PlusGrid[] = "PlusGrid";

inline constexpr float BoundaryHeight = 0.3f;   // world units
inline constexpr float WhiteTileHeight = 0.02f; // below the floor tiles' top face
inline constexpr float MarkerHeight = 0.01f;
inline constexpr float MarkerWidth = 0.8f;
inline constexpr int HintNumbers = 9;  // badge sprites "hint/number_1" to "hint/number_9"
// The hint badges' render layer: only the badge camera draws it, over the block.
inline constexpr char HintLayerName[] = "Hint";
inline constexpr int HintLayer = 8;

// Body colours. The floor is dark enough that the darkest tile colour still reaches
// 3:1 against it; the rim stays 3:1 from the lightest backdrop.
inline constexpr glm::vec4 FloorColor{30 / 255.0f, 34 / 255.0f, 50 / 255.0f, 1.0f};
inline constexpr glm::vec4 RimColor{72 / 255.0f, 80 / 255.0f, 112 / 255.0f, 1.0f};
}  // namespace BoardTemplates

// Registers every board template that is not registered yet; safe to call again.
void RegisterBoardTemplates();

// The board's scene pieces. All parents sit at the world origin unturned, as the
// builder's placement expects; the camera is tagged main.
struct BoardRig {
  platform::GameObject* Root = nullptr;           // "Board"
  platform::GameObject* TileParent = nullptr;     // "Tiles"
  platform::GameObject* ObjectsParent = nullptr;  // "Objects"
  platform::GameObject* CameraRig = nullptr;      // "CameraRig", carries the CameraHelper
  platform::Camera* Camera = nullptr;             // on "Main Camera", a child of the rig
  // On "Badge Camera", a child of the main one: draws the hint badges after the board,
  // depth cleared, so a block standing in front of a badge cannot hide it. Off until a
  // hint shows.
  platform::Camera* BadgeCamera = nullptr;
  ObjectFactory* Factory = nullptr;
  MapBuilder* Builder = nullptr;
  Gameplay::CameraHelper* CameraHelper = nullptr;
};

// The camera sits this far from the origin, looking down at the board at this angle.
inline constexpr float BoardCameraDistance = 20.0f;
inline constexpr float BoardCameraPitch = 60.0f;  // degrees below the horizon

// Registers the templates and builds a rig under `parent` (or at the root).
BoardRig MakeBoardRig(platform::GameObject* parent = nullptr);

}  // namespace Gameplay
