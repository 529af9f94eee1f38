// JSON text to and from the program's records, by member name, with nlohmann-json.
// A record takes part through to_json/from_json or the NLOHMANN_DEFINE_TYPE_* macros;
// lists, maps, texts and numbers work as they are.
//
// Header-only on purpose: the progress store (levels/) uses it and sits below the
// storage library, so it must not need storage's compiled code or OpenSSL.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace ZUserData {

class JsonService {
 public:
  // Indented by two spaces when `isPrettyPrint`, compact otherwise. A text member
  // that is not UTF-8 raises nlohmann::json::type_error.
  template <typename T>
  static std::string ToJson(const T& obj, bool isPrettyPrint = false) {
    const nlohmann::json j = obj;
    return isPrettyPrint ? j.dump(2) : j.dump();
  }

  // Raises nlohmann::json::exception (parse_error, type_error, out_of_range) when
  // `str` is not JSON or does not match T.
  template <typename T>
  static T ToObject(std::string_view str) {
    return nlohmann::json::parse(str).template get<T>();
  }
};

}  // namespace ZUserData
