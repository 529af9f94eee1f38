// Runs one level at a time: picks the level from the stored progress, has the board
// built, turns each swipe into a roll of the block or a refused-move tilt, paints the
// tiles the block lands on, and on the last one advances the progress, stores the next
// level at once and starts the celebration. The gameplay screen owns it and decides
// when the next level is built (Restart).
//
// Where the level stands is the mid-end's (gameplay/mid_end.h): a swipe asks it for the
// roll, and the block and tiles then animate the change it made. After every change
// the state is stored with its level's name, so a new start of the game resumes the
// board exactly; Restart forgets it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "gameplay/mid_end.h"
#include "gameplay/tile_grid.h"
#include "levels/map_data.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"

namespace ZInput {
class SwipeManager;
struct SwipeAction;
}  // namespace ZInput

namespace Gameplay {

class Box;
class Tile;
class MapBuilder;
class CameraHelper;
class EffectController;

class GameController : public platform::Component {
 public:
  enum class GameState { Running = 0, Waiting = 1 };

  // Set in the scene.
  Gameplay::MapBuilder* MapBuilder = nullptr;
  ZInput::SwipeManager* SwipeManager = nullptr;
  Gameplay::CameraHelper* CameraHelper = nullptr;
  Gameplay::EffectController* EffectController = nullptr;

  platform::Event<> OnGameOver;  // declared for the gameplay screen; a level cannot be lost
  platform::Event<> OnGameComplete;
  platform::Event<> OnGameStart;
  platform::Event<Data::ObjectType> OnShowTutorialStep;  // declared for the tutorial; never raised

  // Subscribes to the board builder and the swipe detector. Once, before the first Init.
  void Setup();
  // Loads and starts the level the stored progress names. A level that fails to load
  // raises here; the state then stays Waiting.
  void Init();
  // Clears the board and starts the stored level again (restart, replay, next level).
  void Restart();
  // Ends the current level as completed. `playSound` has no effect. A board completes
  // once: later calls before the next Init do nothing.
  void CompleteLevel(bool playSound);
  // Takes the last roll back: the block rolls back and the paint it laid goes. A roll
  // or tilt under way is finished first; undos asked for meanwhile follow, one each. False when there is nothing to take back
  // (the first state of the level, or a completed board).
  bool Undo();
  bool CanUndo() const { return _cube && !IsBoardCompleted() && _midEnd.CanUndo(); }
  // The level's states; its events say what changed. Changes go through the controller.
  const MidEnd& Mid() const { return _midEnd; }
  // After every change of the level's state (a new level, a roll, an undo).
  platform::Event<> OnStateChanged;

  // The current board has been completed (solved or skipped).
  bool IsBoardCompleted() const { return _completedBoard == _board && _board != 0; }

  GameState State() const { return _gameState; }
  void SetState(GameState state) { _gameState = state; }

  // Read-outs for the screen and tests.
  Box* Cube() const { return _cube; }
  const TileGrid& GridTiles() const { return _gridTiles; }
  int ColorCurrent() const { return _colorCurrent; }
  // Every floor tile is drawn painted: the picture has caught up with a finished level.
  bool IsLevelComplete() const;

  void Update() override;

  // The analytics text of a level number: at least five digits, zero-padded.
  static std::string LevelText(int level);

 private:
  void onSwipe(const ZInput::SwipeAction& action);
  platform::Routine startGame(std::uint64_t board);
  platform::Routine moveCube(Direction dir, std::uint64_t board);
  platform::Routine fakeMoveCube(Direction dir, std::uint64_t board);
  platform::Routine undoCube(std::uint64_t board);
  // Undos asked for while a sequence ran, then Running again.
  platform::Routine settle(std::uint64_t board);
  platform::Routine updateCube();
  void onChange(const MidEnd::Change& change);
  // The model's board from what the builder built: the floor tiles and the block's cell.
  Model::Board boardFromGrid() const;
  // The state stored for `name` when it fits `board`; a misfit is dropped with a warning.
  std::optional<Model::State> resumedState(const std::string& name, const Model::Board& board) const;
  // Every tile and the block as `state` has them.
  void drawState(const Model::State& state);
  // The tiles whose paint differs between the two states.
  void drawPaint(const Model::State& before, const Model::State& after);
  Tile* tileAt(Model::Cell c) const { return _gridTiles.At(c.x + TileGrid::Margin, c.z + TileGrid::Margin); }
  platform::Routine completeSequence();
  bool isComplete() const;
  // A sequence started for an earlier board must not touch this one.
  bool isCurrentBoard(std::uint64_t board) const { return board == _board; }

  Box* _cube = nullptr;
  TileGrid _gridTiles;
  GameState _gameState = GameState::Waiting;
  int _colorCurrent = 0;
  int _mapWidth = 0;
  int _mapHeight = 0;
  std::vector<Tile*> _tileToChangeColor;
  std::uint64_t _board = 0;  // counts Init calls
  std::uint64_t _completedBoard = 0;  // the board CompleteLevel last ended
  bool _isSetup = false;
  MidEnd _midEnd;
  int _undosQueued = 0;  // asked for while a roll, tilt or undo ran, and the one running
};

}  // namespace Gameplay
