// A decoded JSON value: none, boolean, number (64-bit float), text, list or map.
// This is the tree GenericsJSONParser::JsonDecode produces and the
// JsonObjectExtensions read.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Json {

class Value;
using List = std::vector<Value>;
// Member name -> value. Ordered by name; the decoder keeps the last of repeated names.
using Map = std::map<std::string, Value, std::less<>>;

class Value {
 public:
  enum class Kind { None, Bool, Number, String, List, Map };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : _v(b) {}
  Value(double d) : _v(d) {}
  Value(int i) : _v(static_cast<double>(i)) {}
  Value(std::string s) : _v(std::move(s)) {}
  Value(std::string_view s) : _v(std::string(s)) {}
  Value(const char* s) : _v(std::string(s)) {}
  Value(List l) : _v(std::move(l)) {}
  Value(Map m) : _v(std::move(m)) {}

  Kind kind() const { return static_cast<Kind>(_v.index()); }
  bool IsNone() const { return kind() == Kind::None; }
  bool IsBool() const { return kind() == Kind::Bool; }
  bool IsNumber() const { return kind() == Kind::Number; }
  bool IsString() const { return kind() == Kind::String; }
  bool IsList() const { return kind() == Kind::List; }
  bool IsMap() const { return kind() == Kind::Map; }

  // Each gives the held value, or null when the value is of another kind.
  const bool* AsBool() const { return std::get_if<bool>(&_v); }
  const double* AsNumber() const { return std::get_if<double>(&_v); }
  const std::string* AsString() const { return std::get_if<std::string>(&_v); }
  const List* AsList() const { return std::get_if<List>(&_v); }
  const Map* AsMap() const { return std::get_if<Map>(&_v); }
  List* AsList() { return std::get_if<List>(&_v); }
  Map* AsMap() { return std::get_if<Map>(&_v); }

  // The member `name` of a map, or null when this is no map or has no such member.
  const Value* Find(std::string_view name) const {
    const Map* m = AsMap();
    if (!m) return nullptr;
    auto it = m->find(name);
    return it == m->end() ? nullptr : &it->second;
  }

  friend bool operator==(const Value& a, const Value& b) { return a._v == b._v; }

 private:
  // Order matches Kind.
  std::variant<std::monostate, bool, double, std::string, List, Map> _v;
};

}  // namespace Json
