#include "levels/map_data.h"

#include <algorithm>
#include <string>

#include "levels/generics_json_parser.h"
#include "levels/json_object_extensions.h"
#include "util/errors.h"

namespace Data {
namespace ext = JsonObjectExtensions;

namespace {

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
  matrix.reserve(static_cast<std::size_t>(std::min<std::int64_t>(h, size)));
  for (std::int64_t r = 0; r < h; ++r) {
    std::vector<std::int32_t>& row = matrix.emplace_back();
    row.reserve(static_cast<std::size_t>(std::clamp<std::int64_t>(w, 0, size)));
    for (std::int64_t c = 0; c < w; ++c) {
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

}  // namespace

MapData::MapObject::MapObject(const Json::Value& jsonObj)
    : Position(ext::parseJsonFloat(jsonObj, "x"), ext::parseJsonFloat(jsonObj, "y")),
      Size(ext::parseJsonFloat(jsonObj, "width"), ext::parseJsonFloat(jsonObj, "height")) {
  const Json::List* properties = ext::parseJsonKey(jsonObj, "properties").AsList();
  if (!properties) throw Utils::NullReferenceError("object has no \"properties\" list");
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

MapData::MapData(const Json::Value& jsonObj)
    : Size(ext::parseJsonInt(jsonObj, "width"), ext::parseJsonInt(jsonObj, "height")),
      TileWidth(ext::parseJsonInt(jsonObj, "tilewidth")),
      TileHeight(ext::parseJsonInt(jsonObj, "tileheight")) {
  const Json::List* layers = ext::parseJsonKey(jsonObj, "layers").AsList();
  if (!layers) throw Utils::NullReferenceError("level has no \"layers\" list");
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
