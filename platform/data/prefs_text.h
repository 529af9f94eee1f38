// The preference store's text form, shared by every backend that keeps the values as
// one text (a file on desktop, one storage entry on the web):
//   {"ints": {key: integer}, "floats": {key: number}, "strings": {key: text}}
#pragma once

#include <string>
#include <string_view>

#include "platform/data/prefs.h"

namespace platform::PrefsText {

// Raises std::runtime_error when the text is not a JSON object. A value of the wrong
// type for its section (7.9, 1e300, 4294967297 or true among the integers; a
// section that is not an object) is logged and left out, so that key reads its
// default while every other key keeps its value.
PrefMap Decode(std::string_view text);

std::string Encode(const PrefMap& values);

}  // namespace platform::PrefsText
