#include "platform/render/render_ids.h"

#include <deque>
#include <functional>
#include <string>
#include <unordered_map>

namespace platform::RenderIds {
namespace {

// Looks names up without making a string of them.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Table {
  std::deque<std::string> names{std::string()};  // a deque keeps references stable
  std::unordered_map<std::string, Id, NameHash, std::equal_to<>> ids;
};

// Everything runs on the main loop; the table needs no lock.
Table& TheTable() {
  static Table table;
  return table;
}

}  // namespace

Id Of(std::string_view name) {
  if (name.empty()) return None;
  Table& t = TheTable();
  auto it = t.ids.find(name);
  if (it != t.ids.end()) return it->second;
  const Id id = static_cast<Id>(t.names.size());
  t.names.emplace_back(name);
  t.ids.emplace(t.names.back(), id);
  return id;
}

const std::string& Name(Id id) {
  const Table& t = TheTable();
  return id < t.names.size() ? t.names[id] : t.names[0];
}

std::size_t Count() { return TheTable().names.size(); }

}  // namespace platform::RenderIds
