#include "levels/generics_json_parser.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include <nlohmann/json.hpp>

namespace GenericsJSONParser {
namespace {

// Builds the tree straight from the tokenizer's events, so no second tree is made
// and repeated member names simply overwrite (the last one stays).
class TreeBuilder {
 public:
  using json = nlohmann::json;

  Json::Value root;

  bool null() { return Put(Json::Value()) != nullptr; }
  bool boolean(bool b) { return Put(Json::Value(b)) != nullptr; }
  bool number_integer(json::number_integer_t n) {
    return Put(Json::Value(static_cast<double>(n))) != nullptr;
  }
  bool number_unsigned(json::number_unsigned_t n) {
    return Put(Json::Value(static_cast<double>(n))) != nullptr;
  }
  bool number_float(json::number_float_t d, const json::string_t&) {
    // A literal beyond the double range cannot be held as a 64-bit float.
    if (!std::isfinite(d)) return false;
    return Put(Json::Value(static_cast<double>(d))) != nullptr;
  }
  bool string(json::string_t& s) { return Put(Json::Value(std::move(s))) != nullptr; }
  bool binary(json::binary_t&) { return false; }
  bool start_object(std::size_t) { return Open(Json::Value(Json::Map{})); }
  bool key(json::string_t& k) {
    _key = std::move(k);
    return true;
  }
  bool end_object() {
    _open.pop_back();
    return true;
  }
  bool start_array(std::size_t) { return Open(Json::Value(Json::List{})); }
  bool end_array() {
    _open.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;
  }

 private:
  Json::Value* Put(Json::Value&& v) {
    if (_open.empty()) {
      root = std::move(v);
      return &root;
    }
    Json::Value* top = _open.back();
    if (Json::List* list = top->AsList()) {
      list->push_back(std::move(v));
      return &list->back();
    }
    Json::Map& map = *top->AsMap();
    auto it = map.find(_key);
    if (it != map.end()) {
      it->second = std::move(v);
      return &it->second;
    }
    return &map.emplace_hint(it, std::move(_key), std::move(v))->second;
  }

  bool Open(Json::Value&& container) {
    if (static_cast<int>(_open.size()) >= MaxDepth) return false;
    Json::Value* slot = Put(std::move(container));
    _open.push_back(slot);
    return true;
  }

  // Containers being filled, innermost last. Their addresses stay put: a parent only
  // grows again once its open child is closed.
  std::vector<Json::Value*> _open;
  std::string _key;
};

void EncodeString(const std::string& s, std::string& out) {
  out.push_back('"');
  for (unsigned char ch : s) {
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (ch < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", ch);
          out += buf;
        } else {
          out.push_back(static_cast<char>(ch));
        }
    }
  }
  out.push_back('"');
}

// printf writes the locale's decimal mark; JSON wants '.'.
void FixDecimalMark(char* s) {
  for (; *s; ++s) {
    const char c = *s;
    if (!((c >= '0' && c <= '9') || c == 'e' || c == 'E' || c == '+' || c == '-')) *s = '.';
  }
}

void EncodeNumber(double d, std::string& out) {
  if (!std::isfinite(d)) {
    out += "null";
    return;
  }
  char buf[40];
  if (d == std::floor(d) && std::fabs(d) < 1e15) {
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(d));
    out += buf;
    return;
  }
  for (int precision = 15; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, d);
    FixDecimalMark(buf);
    if (std::strtod(buf, nullptr) == d) break;
  }
  out += buf;
}

void Encode(const Json::Value& v, std::string& out) {
  switch (v.kind()) {
    case Json::Value::Kind::None: out += "null"; break;
    case Json::Value::Kind::Bool: out += *v.AsBool() ? "true" : "false"; break;
    case Json::Value::Kind::Number: EncodeNumber(*v.AsNumber(), out); break;
    case Json::Value::Kind::String: EncodeString(*v.AsString(), out); break;
    case Json::Value::Kind::List: {
      out.push_back('[');
      bool first = true;
      for (const Json::Value& e : *v.AsList()) {
        if (!first) out.push_back(',');
        first = false;
        Encode(e, out);
      }
      out.push_back(']');
      break;
    }
    case Json::Value::Kind::Map: {
      out.push_back('{');
      bool first = true;
      for (const auto& [name, e] : *v.AsMap()) {
        if (!first) out.push_back(',');
        first = false;
        EncodeString(name, out);
        out.push_back(':');
        Encode(e, out);
      }
      out.push_back('}');
      break;
    }
  }
}

}  // namespace

Json::Value JsonDecode(std::string_view text) {
  try {
    TreeBuilder builder;
    // Not strict: the tokenizer stops after the first complete value.
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &builder,
                                   nlohmann::json::input_format_t::json, /*strict=*/false)) {
      return {};
    }
    return std::move(builder.root);
  } catch (const std::exception&) {
    // Out of memory on a huge document: the decoder reports faults as none.
    return {};
  }
}

std::string JsonEncode(const Json::Value& value) {
  std::string out;
  Encode(value, out);
  return out;
}

}  // namespace GenericsJSONParser
