// The number badge a floor tile can carry for hints. Nothing in the shipped levels
// sets one yet.
#pragma once

#include <string>
#include <vector>

#include "levels/map_data.h"
#include "platform/core/game_object.h"

namespace platform {
class SpriteRenderer;
}

namespace Gameplay {

// The number badge on a floor tile: number sprite n - 1 with its normal map n - 1 as
// the material's "_BumpMap"; on a colour tile the badge is drawn smaller. Callers pass
// 1 up to the length of the lists; other numbers change nothing.
class HintNumber : public platform::Component {
 public:
  HintNumber() = default;
  HintNumber(platform::SpriteRenderer* renderer, std::vector<std::string> numberSprites,
             std::vector<std::string> normalMaps)
      : _renderer(renderer), _numberSprites(std::move(numberSprites)), _normalMaps(std::move(normalMaps)) {}

  void SetNumber(Data::ObjectType type, int num);

  platform::SpriteRenderer* Renderer() const { return _renderer.get(); }

 private:
  platform::ObjectRef<platform::SpriteRenderer> _renderer;
  std::vector<std::string> _numberSprites;
  std::vector<std::string> _normalMaps;  // one per number sprite
};

}  // namespace Gameplay
