// One level as the game reads it from its Tiled-style JSON file: board size, the
// floor-tile matrix of the "board" layer and the objects of the "main" layer.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "levels/json_value.h"

namespace Data {

// What a "main" layer object marks, selected by its "type" property.
enum class ObjectType : std::int32_t {
  Box = 0,        // "start_point": the cube's start cell
  ExitPoint = 1,  // "end_point"
  Normal = 2,     // "grid"
  Color = 3,      // "color_grid"
  Plus = 4,       // "plus_grid"
};

enum class ObjectState : std::int32_t { Stand = 0, Recumbent = 1 };

class MapData {
 public:
  class MapObject {
   public:
    using ObjectType = Data::ObjectType;
    using ObjectState = Data::ObjectState;

    // Largest |x|, |y|, |width| or |height| a level may give, in level pixels: far
    // beyond any board, small enough that every cell computed from it is an int.
    static constexpr float MaxCoordinate = 1.0e6f;

    MapObject() = default;
    // Reads one element of the "main" layer's "objects". Raises NullReferenceError
    // for a missing "x", "y", "width", "height" or "properties" list,
    // OverflowError for one beyond MaxCoordinate, and InvalidOperationError for an
    // unknown "type".
    explicit MapObject(const Json::Value& jsonObj);

    // The exact, case-sensitive "type" text; anything else raises InvalidOperationError.
    static ObjectType ObjectTypeFromString(std::string_view text);

    ObjectType Type = ObjectType::Box;  // Box when the object has no "type"
    glm::vec2 Position{0.0f};           // anchor, level pixels: x right, y down from top-left
    glm::vec2 Size{0.0f};               // level pixels
    std::int32_t State = 0;             // an ObjectState value, or whatever the file gives
  };

  // Largest width or height of a board, in cells: far above any phone board (the
  // shipped ones are at most 12 a side), small enough that a hostile file cannot
  // make the board builder allocate without bound or stall for long.
  static constexpr std::int32_t MaxSide = 64;

  MapData() = default;
  // Builds the record from a decoded level file. A value that is not a JSON object
  // raises NullReferenceError (none: empty, damaged or truncated text) or
  // InvalidCastError; a missing "width", "height", "tilewidth" or "tileheight" (the
  // first missing, in that order) KeyNotFoundError. A width or height outside
  // 0..MaxSide raises OverflowError. Then NullReferenceError for a missing
  // "layers" list and Format/Overflow/IndexOutOfRange errors for a bad board "data".
  explicit MapData(const Json::Value& jsonObj);

  // Decodes `text` and builds the record; the same errors as above.
  static MapData FromText(std::string_view text);

  glm::ivec2 Size{0};            // x = width, y = height, cells
  std::int32_t TileWidth = 0;    // level pixels
  std::int32_t TileHeight = 0;   // level pixels
  std::optional<std::vector<MapObject>> MainObjects;  // none without a "main" layer
  // H rows from the top row down, each W tile ids from the left; 0 = no floor tile.
  // None without a "board" layer.
  std::optional<std::vector<std::vector<std::int32_t>>> BoardMatrix;
};

}  // namespace Data
