/*
 * Parses JSON text into a tree through SAX events, so numbers can be converted and nesting limited
 * while parsing. ReadJson feeds the text to Builder, which passes events on to nlohmann's tree
 * builder; a handler that returns false stops the parse. A failure ends as a discarded value, with
 * the reason in the error string when the caller gave one.
 */
#include "platform/data/json.h"

#include <exception>

namespace platform {
namespace {

using json = nlohmann::json;

// nlohmann's own tree builder, with the numbers and the nesting as `how` asks.
class Builder {
 public:
  // The false makes the tree builder record a parse error instead of throwing it.
  Builder(json& result, const JsonReading& how, std::string* error)
      : _dom(result, false), _how(how), _error(error) {}

  bool null() { return _dom.null(); }
  bool boolean(bool b) { return _dom.boolean(b); }
  bool number_integer(json::number_integer_t n) {
    // As doubles, integers beyond 2^53 can lose their last digits.
    if (_how.realNumbers) return _dom.number_float(static_cast<double>(n), {});
    return _dom.number_integer(n);
  }
  bool number_unsigned(json::number_unsigned_t n) {
    if (_how.realNumbers) return _dom.number_float(static_cast<double>(n), {});
    return _dom.number_unsigned(n);
  }
  bool number_float(json::number_float_t d, const json::string_t& s) { return _dom.number_float(d, s); }
  bool string(json::string_t& s) { return _dom.string(s); }
  bool binary(json::binary_t& b) { return _dom.binary(b); }
  bool start_object(std::size_t n) { return Deeper() && _dom.start_object(n); }
  bool key(json::string_t& k) { return _dom.key(k); }
  bool end_object() {
    --_depth;
    return _dom.end_object();
  }
  bool start_array(std::size_t n) { return Deeper() && _dom.start_array(n); }
  bool end_array() {
    --_depth;
    return _dom.end_array();
  }
  bool parse_error(std::size_t at, const std::string& token, const nlohmann::detail::exception& e) {
    if (_error) *_error = e.what();
    return _dom.parse_error(at, token, e);
  }

 private:
  bool Deeper() {
    // Checked before the container is opened: with maxDepth 2, [[1]] parses and the third bracket
    // of [[[1]]] fails. Zero or less means no limit.
    if (_how.maxDepth > 0 && _depth >= _how.maxDepth) {
      if (_error) *_error = "nested deeper than " + std::to_string(_how.maxDepth);
      return false;
    }
    ++_depth;
    return true;
  }

  nlohmann::detail::json_sax_dom_parser<json> _dom;
  const JsonReading& _how;
  std::string* _error;
  int _depth = 0;
};

}  // namespace

json ReadJson(std::string_view text, const JsonReading& how, std::string* error) {
  try {
    json result;
    Builder builder(result, how, error);
    const char* begin = text.data();
    // With wholeText false, parsing ends after the first value and text behind it is not checked.
    if (!json::sax_parse(begin, begin + text.size(), &builder, json::input_format_t::json, how.wholeText)) {
      return json(json::value_t::discarded);
    }
    return result;
  } catch (const std::exception& e) {
    // Out of memory on a huge document: reported as any other fault.
    if (error) *error = e.what();
    return json(json::value_t::discarded);
  }
}

}  // namespace platform
