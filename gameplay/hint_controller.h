// The in-level hint timer: marks a hint as showing and closes it by itself after
// DelayShowHintInSeconds of game time. Nothing in the shipped levels opens a hint yet.
#pragma once

#include <glm/glm.hpp>

#include "gameplay/tile_grid.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"

namespace Gameplay {

class HintController : public platform::Component {
 public:
  platform::Event<> OnClose;

  bool IsShowing() const { return _isShowing; }

  void Setup() { _isShowing = false; }
  void reset() { _isShowing = false; }
  void Destroy() { _isShowing = false; }
  // Marks the hint showing and starts its own close timer; an earlier timer keeps
  // running, so two shows close twice. The grid and position are not read yet.
  void Show(const TileGrid& gridTiles, glm::ivec3 cubeGridPosition);
  // Ends the hint at once and raises OnClose.
  void hide();

 private:
  platform::Routine autoClose();
  bool _isShowing = false;
};

}  // namespace Gameplay
