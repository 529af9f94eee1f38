// Internal to platform/ui: the per-engine lists the UI's frame systems walk.
#pragma once

#include <vector>

#include "platform/core/game_object.h"

namespace platform {

class ClipPlayer;
class EventSystem;

struct UiRegistry {
  std::vector<ObjectRef<ClipPlayer>> clipPlayers;
  std::vector<ObjectRef<EventSystem>> eventSystems;  // enabled ones, in enabling order
};

UiRegistry& CurrentUiRegistry();

}  // namespace platform
