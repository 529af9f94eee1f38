// Loads levels by name from the "Levels/" text resources and keeps every parsed
// level for the rest of the run.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "levels/map_data.h"
#include "platform/core/routine.h"

namespace Data {

class DataService {
 public:
  // Start-up step: waits until the end of the frame once and ends.
  platform::Routine Init();

  // The level called `level`, parsed once and then served from the cache: the same
  // record on every call, valid as long as the service. A name outside the level
  // catalogue's form, or one without a resource, raises
  // Utils::InvalidOperationError("level not found " + level) without touching any
  // file (a name that is long or holds odd characters is shown quoted and cut); a
  // damaged file raises the reader's error and is tried again next time.
  const MapData& GetLevelData(std::string_view level);

 private:
  std::map<std::string, MapData, std::less<>> _levelDataCache;
};

}  // namespace Data
