#include "levels/data_service.h"

#include "app/constants.h"
#include "platform/core/quoted.h"
#include "platform/data/resources.h"
#include "util/errors.h"

namespace Data {

platform::Routine DataService::Init() { co_yield platform::WaitForEndOfFrame{}; }

const MapData& DataService::GetLevelData(std::string_view level) {
  if (auto it = _levelDataCache.find(level); it != _levelDataCache.end()) return it->second;
  // Only catalogue names become a path: stored or remote text cannot point outside Levels/.
  std::optional<std::string> text;
  if (C::GameplayConfig::IsLevelName(level)) {
    text = platform::Resources::LoadText("Levels/" + std::string(level));
  }
  // The name may be stored or remote text: shown shortened and escaped when odd.
  if (!text) throw Utils::InvalidOperationError("level not found " + platform::QuotedIfOdd(level));
  MapData data = MapData::FromText(*text);
  return _levelDataCache.emplace(std::string(level), std::move(data)).first->second;
}

}  // namespace Data
