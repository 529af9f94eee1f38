// A decoded JSON value: none (null), boolean, number, text, list or map, as
// nlohmann-json holds it. This is the tree GenericsJSONParser::JsonDecode produces and
// the JsonObjectExtensions read; the functions below read it without raising.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Json {

using Value = nlohmann::json;
using List = Value::array_t;
// Member name -> value, ordered by name.
using Map = Value::object_t;

// Each gives the held value, or none when the value is of another kind.
inline const std::string* AsString(const Value& v) { return v.get_ptr<const std::string*>(); }
inline const List* AsList(const Value& v) { return v.get_ptr<const List*>(); }
inline const Map* AsMap(const Value& v) { return v.get_ptr<const Map*>(); }
inline std::optional<double> AsNumber(const Value& v) {
  if (!v.is_number()) return std::nullopt;
  return v.get<double>();
}

// The member `name` of a map, or null when `v` is no map or has no such member.
inline const Value* Find(const Value& v, std::string_view name) {
  const Map* m = AsMap(v);
  if (!m) return nullptr;
  auto it = m->find(name);
  return it == m->end() ? nullptr : &it->second;
}

}  // namespace Json
