// Small components among the board's pieces.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/game_object.h"

namespace Gameplay {

// A level object's marker. It takes its grid position and has no behaviour of its own.
class MapObject : public platform::Component {
 public:
  void SetData(const glm::vec2& /*gridPosition*/) {}
};

// A direction marker that stays invisible: its material turns fully transparent on
// its first frame, colour kept.
class Arrow : public platform::Component {
 public:
  void Start() override;
};

}  // namespace Gameplay
