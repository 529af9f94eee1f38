// The program's one JSON reader: every JSON text is read here, through one use of
// nlohmann-json's parser (each other way of calling it would build another copy of it
// into the web page).
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

struct JsonReading {
  // The whole text is one value (white space around it allowed); when false, reading
  // stops after the first complete value and whatever follows is ignored.
  bool wholeText = true;
  // Every number read as a 64-bit float, whole ones too.
  bool realNumbers = false;
  // Lists and maps nested deeper than this are a fault; 0 sets no bound.
  int maxDepth = 0;
};

// The value in `text`; a discarded value (is_discarded()) when the text is not JSON or
// breaks a rule of `how` (also a number beyond the 64-bit float range), with the reason
// in `error` when given. Never raises, not even when memory runs out.
nlohmann::json ReadJson(std::string_view text, const JsonReading& how = {}, std::string* error = nullptr);

}  // namespace platform
