/*
 * Turns the decoded JSON of one level into a MapData record, checking each number before it is
 * used. FromText decodes the text and hands it to the constructor, which reads the board sides
 * first and then walks the layers: "board" becomes the tile matrix, "main" becomes a list of
 * MapObject. The sides must come first because the flat board data can only be cut into rows once
 * they are known and bounded. Problems are raised as exceptions, so a caller gets either a whole
 * record or none.
 */
#include "levels/map_data.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "levels/generics_json_parser.h"
#include "levels/json_object_extensions.h"
#include "util/errors.h"

namespace Data {
namespace ext = JsonObjectExtensions;

namespace {

// Cuts the flat "data" list into h rows of w ids. A height of 0 gives an empty matrix even without
// a list, since that check comes before the one for missing data.
std::vector<std::vector<std::int32_t>> ReadBoard(const Json::Value& layer, std::int32_t w,
                                                 std::int32_t h) {
  const std::optional<std::vector<std::int32_t>> data =
      ext::parseJsonObjList(layer, "data", ext::Int32FromValueStrict);
  std::vector<std::vector<std::int32_t>> matrix;
  if (h <= 0) return matrix;
  if (!data) throw Utils::NullReferenceError("board layer has no \"data\" list");
  const auto size = static_cast<std::int64_t>(data->size());
  // Rows of a board without columns cost memory but read no entries; a board never
  // has more rows than entries.
  if (w <= 0 && h > size) {
    throw Utils::IndexOutOfRangeError("board \"data\" has fewer entries than rows");
  }
  // Both reserves are capped by the number of entries present, so the declared sides alone cannot
  // claim a large block before the entry check below runs.
  matrix.reserve(static_cast<std::size_t>(std::min<std::int64_t>(h, size)));
  for (std::int64_t r = 0; r < h; ++r) {
    std::vector<std::int32_t>& row = matrix.emplace_back();
    row.reserve(static_cast<std::size_t>(std::clamp<std::int64_t>(w, 0, size)));
    for (std::int64_t c = 0; c < w; ++c) {
      // Row-major index in 64 bits, so the product cannot wrap: with w = 4, row 2, column 1 reads
      // entry 2 * 4 + 1 = 9. Entries past w * h are never read.
      const std::int64_t index = r * w + c;
      if (index >= size) {
        throw Utils::IndexOutOfRangeError("board \"data\" has " + std::to_string(size) +
                                          " entries, fewer than width x height");
      }
      row.push_back((*data)[static_cast<std::size_t>(index)]);
    }
  }
  return matrix;
}

float ReadCoordinate(const Json::Value& object, const char* field) {
  const float v = ext::parseJsonFloat(object, field);
  // Written as a negated <= so that NaN, which fails every comparison, is refused along with
  // values that are too large.
  if (!(std::fabs(v) <= MapData::MapObject::MaxCoordinate)) {
    throw Utils::OverflowError(std::string("object \"") + field + "\" is beyond the level coordinate limit");
  }
  return v;
}

std::int32_t ReadSide(const Json::Value& level, const char* field) {
  const std::int32_t v = ext::parseJsonInt(level, field);
  if (v < 0 || v > MapData::MaxSide) {
    throw Utils::OverflowError(std::string("board \"") + field + "\" " + std::to_string(v) + " is outside 0.." +
                               std::to_string(MapData::MaxSide));
  }
  return v;
}

// Says what is wrong with the whole text before any member is looked for.
const Json::Value& LevelObject(const Json::Value& value) {
  if (value.is_null()) {
    throw Utils::NullReferenceError("level text is not JSON (empty, damaged or truncated)");
  }
  if (!value.is_object()) throw Utils::InvalidCastError("level text is not a JSON object");
  return value;
}

}  // namespace

MapData::MapObject::MapObject(const Json::Value& jsonObj) {
  // One member after another, so the first missing one is the one named.
  Position.x = ReadCoordinate(jsonObj, "x");
  Position.y = ReadCoordinate(jsonObj, "y");
  Size.x = ReadCoordinate(jsonObj, "width");
  Size.y = ReadCoordinate(jsonObj, "height");
  const Json::List* properties = Json::AsList(ext::parseJsonKey(jsonObj, "properties"));
  if (!properties) throw Utils::NullReferenceError("object has no \"properties\" list");
  // Properties may come in any order and other names are skipped. If a name occurs twice, the
  // later one wins; without "state", State keeps its 0.
  for (const Json::Value& property : *properties) {
    const std::string name = ext::parseJsonString(property, "name");
    if (name == "type") {
      Type = ObjectTypeFromString(ext::parseJsonString(property, "value"));
    } else if (name == "state") {
      State = ext::tryParseJsonInt(property, "value", -1);
    }
  }
}

ObjectType MapData::MapObject::ObjectTypeFromString(std::string_view text) {
  if (text == "start_point") return ObjectType::Box;
  if (text == "end_point") return ObjectType::ExitPoint;
  if (text == "grid") return ObjectType::Normal;
  if (text == "color_grid") return ObjectType::Color;
  if (text == "plus_grid") return ObjectType::Plus;
  throw Utils::InvalidOperationError();
}

MapData::MapData(const Json::Value& value) {
  const Json::Value& jsonObj = LevelObject(value);
  // One member after another, so the first missing one is the one named.
  Size.x = ReadSide(jsonObj, "width");
  Size.y = ReadSide(jsonObj, "height");
  TileWidth = ext::parseJsonInt(jsonObj, "tilewidth");
  TileHeight = ext::parseJsonInt(jsonObj, "tileheight");
  const Json::List* layers = Json::AsList(ext::parseJsonKey(jsonObj, "layers"));
  if (!layers) throw Utils::NullReferenceError("level has no \"layers\" list");
  // Layers with other names are ignored. A second "board" or "main" layer replaces what the
  // earlier one gave.
  for (const Json::Value& layer : *layers) {
    const std::string name = ext::parseJsonString(layer, "name");
    if (name == "board") {
      BoardMatrix = ReadBoard(layer, Size.x, Size.y);
    } else if (name == "main") {
      MainObjects = ext::parseJsonObjList(layer, "objects",
                                          [](const Json::Value& e) { return MapObject(e); });
    }
  }
}

MapData MapData::FromText(std::string_view text) {
  return MapData(GenericsJSONParser::JsonDecode(text));
}

}  // namespace Data
