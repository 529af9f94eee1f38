/*
 * Builds a level's map document as a JSON tree, prints it, and then swaps a placeholder for the
 * tile rows, because the indenting printer would put every number on a line of its own. Level rows
 * count from the bottom and file rows from the top, so the rows are written in reverse.
 */
#include "tools/levelkit/tiled_json.h"

#include <nlohmann/json.hpp>

namespace Levelkit {

namespace {
constexpr int kTile = 64;  // pixels
// Tileset tiles: the floor first, then one per marker type in ObjectType order.
constexpr int kFloorGid = 1;
// A marker's gid is this plus its ObjectType value, so the five types take 2 to 6 and, with the
// floor, fill the six tiles of the tileset. A new type needs a wider tileset too.
constexpr int kFirstMarkerGid = 2;
// Indexed by the ObjectType value, so the order must follow the enum.
constexpr const char* kTypeTexts[] = {"start_point", "end_point", "grid", "color_grid", "plus_grid"};
constexpr const char* kDataPlaceholder = "@board-data@";
}  // namespace

const char* ObjectTypeText(Data::ObjectType type) { return kTypeTexts[static_cast<int>(type)]; }

std::string ToTiledJson(const Level& level) {
  using nlohmann::json;
  const int w = level.width, h = level.height;

  // An explicit array, so that a level without markers writes [] and not null.
  json objects = json::array();
  int id = 1;
  for (const Marker& m : level.markers) {
    const glm::vec2 anchor = ObjectAnchor(m.cell, h);
    json props = json::array();
    // Tiled keeps properties sorted by name; writing them so makes a re-export match.
    if (m.state) props.push_back({{"name", "state"}, {"type", "int"}, {"value", *m.state}});
    props.push_back({{"name", "type"}, {"type", "string"}, {"value", ObjectTypeText(m.type)}});
    objects.push_back({{"gid", kFirstMarkerGid + static_cast<int>(m.type)},
                       {"height", kTile},
                       {"id", id++},
                       {"name", ""},
                       {"properties", props},
                       {"rotation", 0},
                       {"type", ""},
                       {"visible", true},
                       {"width", kTile},
                       {"x", static_cast<int>(anchor.x)},
                       {"y", static_cast<int>(anchor.y)}});
  }

  json board = {{"data", kDataPlaceholder}, {"height", h}, {"id", 1}, {"name", "board"}, {"opacity", 1},
                {"type", "tilelayer"}, {"visible", true}, {"width", w}, {"x", 0}, {"y", 0}};
  json main = {{"draworder", "topdown"}, {"id", 2}, {"name", "main"}, {"objects", objects}, {"opacity", 1},
               {"type", "objectgroup"}, {"visible", true}, {"x", 0}, {"y", 0}};
  json tileset = {{"columns", 6},       {"firstgid", 1},       {"image", "tessary_tiles.png"},
                  {"imageheight", kTile}, {"imagewidth", 6 * kTile}, {"margin", 0},
                  {"name", "tessary"},  {"spacing", 0},        {"tilecount", 6},
                  {"tileheight", kTile}, {"tilewidth", kTile}};
  // The json type sorts object keys by name, so the order of the pairs here does not reach the
  // file. By now id is one past the last object's, which is what nextobjectid needs.
  json map = {{"compressionlevel", -1},
              {"height", h},
              {"infinite", false},
              {"layers", {board, main}},
              {"nextlayerid", 3},
              {"nextobjectid", id},
              {"orientation", "orthogonal"},
              {"renderorder", "right-down"},
              {"tiledversion", "1.8.2"},
              {"tileheight", kTile},
              {"tilesets", {tileset}},
              {"tilewidth", kTile},
              {"type", "map"},
              {"version", "1.8"},
              {"width", w}};

  // The board reads best as one line per row.
  std::string data = "[";
  for (int r = 0; r < h; ++r) {
    // Twelve spaces line each row up under the first number: three of indent, eight for the key
    // with its colon and space, one for the bracket.
    if (r) data += ",\n            ";
    for (int c = 0; c < w; ++c) {
      if (c) data += ", ";
      // On a board 4 high, file row 0 reads z = 3 and file row 3 reads z = 0.
      data += level.HasFloor({c, h - 1 - r}) ? std::to_string(kFloorGid) : "0";
    }
  }
  data += "]";
  std::string text = map.dump(1);
  // The quotes are replaced along with the placeholder, or the array would end up inside a JSON
  // string. The search relies on the placeholder having no characters that JSON escapes.
  const std::string quoted = std::string("\"") + kDataPlaceholder + "\"";
  text.replace(text.find(quoted), quoted.size(), data);
  return text + "\n";
}

}  // namespace Levelkit
