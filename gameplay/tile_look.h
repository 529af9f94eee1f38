// How a floor tile shows whether it is painted, beyond its colour: an unpainted tile
// sits sunk into the board with a faint socket outline; a painted one stands at full
// height with a bevelled face. Players who cannot tell the hues apart still see which
// tiles are done. The look follows Tile::IsCollected; it never paints.
#pragma once

#include "platform/core/game_object.h"

namespace Gameplay {

class Tile;

class TileLook : public platform::Component {
 public:
  static constexpr float SunkDepth = 0.03f;  // world units an unpainted face sits below a painted one
  static constexpr char SocketSprite[] = "tile_socket";
  static constexpr char RaisedSprite[] = "tile_raised";

  explicit TileLook(Tile* tile) : _tile(tile) {}

  void Awake() override { apply(false); }
  void Update() override;

 private:
  void apply(bool painted);

  Tile* _tile;       // on the same object
  bool _painted = false;
};

}  // namespace Gameplay
