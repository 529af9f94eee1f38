// Where the analytics stand-ins send their events: one JSON line per event, appended to
// a local events file and never rewritten.
//
//   {"time":1718000000.25,"sdk":"firebase","event":"ShowAds","params":{"ad_network":"Google"}}
//
// "time" is seconds since 1970 (UTC); "sdk" names the stand-in ("firebase", "facebook",
// "gameanalytics"); "params" keeps the parameters in the order they were given, each
// a JSON integer, floating number or string as its type was. Until a front end installs
// the file (UseFile(DefaultFile()), beside the preference store), lines are kept in
// memory only, as tests want them. A line that cannot be written is logged, never
// fatal. Safe from any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::EventLog {

using Value = std::variant<std::int64_t, double, std::string>;
struct Parameter {
  std::string name;
  Value value;
};

void Append(std::string_view sdk, std::string_view event, const std::vector<Parameter>& params = {});

// Appends to `file` from now on (its folder is made if missing). A file that ends
// inside a line (cut off by a crash) first loses that torn piece, and only that.
void UseFile(std::filesystem::path file);
// Keeps lines in memory only, forgetting those kept so far.
void UseMemory();
// <data folder>/events.jsonl, beside prefs.json.
std::filesystem::path DefaultFile();

// The lines appended since the last UseMemory or UseFile, in order, at most the last
// few hundred (tests).
std::vector<std::string> Lines();

}  // namespace platform::EventLog
