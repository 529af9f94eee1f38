// One floor tile of the board: where it sits in the controller's grid, the level's id
// for its cell, and whether the block has painted it yet. Painting and collecting are
// one act: the completion test asks IsCollected of every tile.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/render/renderer.h"
#include "platform/core/routine.h"

namespace Gameplay {

class HintNumber;  // the number badge of a colour tile (hints), wired by its template

class Tile : public platform::Component {
 public:
  // Set by the floor-tile template.
  platform::MeshRenderer* Body = nullptr;     // its material colour shows the paint
  platform::SpriteRenderer* Layer = nullptr;  // drawn on top of the body
  Gameplay::HintNumber* HintNumber = nullptr;

  // gridPosition is the level cell without the margin, rows from the bottom.
  void Init(glm::ivec2 gridPosition, int id);
  // Paints the body and marks the tile collected.
  void ChangeColor(const glm::vec4& color);
  // Back to the floor colour the tile was made with, not collected (an undo).
  void Unpaint();
  // After timeDelay seconds rises from height -1 to 0 and fades body and layer in.
  platform::Routine Show(float timeDelay);

  glm::ivec2 GridPosition() const { return _gridPosition; }  // with the margin of 2
  int Id() const { return _id; }                             // the board-matrix value
  bool IsCollected() const { return _isCollected; }

 private:
  glm::ivec2 _gridPosition{0};
  int _id = 0;
  bool _isCollected = false;
  glm::vec4 _floorColor{1.0f};  // the body's colour as the template made it
};

}  // namespace Gameplay
