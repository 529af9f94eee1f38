/*
 * Runs one level at a time, from loading its board to completing it. Setup hooks the map, swipe
 * and state events, and Init builds a board and gives its fresh or resumed state to _midEnd, which
 * decides the moves. A swipe or an undo changes _midEnd first; a coroutine then animates the block
 * and repaints tiles to match. _gameState is Waiting meanwhile, and the roll, tilt and undo
 * coroutines carry their board's number so that they stop once Init has built another.
 */
#include "gameplay/game_controller.h"

#include <cstdio>
#include <optional>

#include "app/constants.h"
#include "app/g.h"
#include "audio/audio_player.h"
#include "gameplay/board/camera_helper.h"
#include "gameplay/board/map_builder.h"
#include "gameplay/box.h"
#include "gameplay/directions.h"
#include "gameplay/effect_controller.h"
#include "gameplay/tile.h"
#include "input/swipe_manager.h"
#include "levels/data_service.h"
#include "levels/level_selection.h"
#include "levels/player_pref_helper.h"
#include "levels/x_random.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/prefs.h"
#include "platform/sdk/game_analytics.h"
#include "platform/sdk/haptics.h"

namespace Gameplay {

namespace {

glm::vec4 CubeColor(int index) {
  // The index may come from a stored state, so one outside 0 to ColorCount - 1 gets Color1 instead
  // of reaching the array.
  if (index < 0 || index >= static_cast<int>(C::GameplayConfig::ColorCount)) return C::GameplayConfig::Color1;
  return C::GameplayConfig::CubeColors[static_cast<std::size_t>(index)];
}

glm::vec4 TileColor(int index) {
  if (index < 0 || index >= static_cast<int>(C::GameplayConfig::ColorCount)) return C::GameplayConfig::ColorTile1;
  return C::GameplayConfig::TileColors[static_cast<std::size_t>(index)];
}

void SendProgression(platform::GAProgressionStatus status) {
  platform::GameAnalytics::NewProgressionEvent(status, platform::Application::Version(),
                                               GameController::LevelText(Data::PlayerPrefHelper::GetCurrentLevel()));
}

}  // namespace

// Pads to five digits, so 7 becomes 00007. A 32-bit int needs at most 11 characters and the
// terminator, which fit in 16.
std::string GameController::LevelText(int level) {
  char text[16];
  std::snprintf(text, sizeof text, "%05d", level);
  return text;
}

void GameController::Setup() {
  // Handlers are added once for the controller's life; adding them again would make one swipe roll
  // twice.
  if (_isSetup) return;
  _isSetup = true;
  MapBuilder->OnMapTileAdded.Add([this](Tile* tile) {
    const glm::ivec2 p = tile->GridPosition();
    // Contains takes x first, but the grid is indexed row first. A tile outside the grid is not
    // recorded.
    if (_gridTiles.Contains(p.x, p.y)) _gridTiles[p.y][p.x] = tile;
  });
  MapBuilder->OnMapObjectAdded.Add([this](platform::GameObject* obj, Data::ObjectType type) {
    if (type == Data::ObjectType::Box) _cube = obj->GetComponent<Box>();
  });
  SwipeManager->OnSwipe.Add([this](ZInput::SwipeAction action) { onSwipe(action); });
  _midEnd.OnChange.Add([this](const MidEnd::Change& change) { onChange(change); });
}

void GameController::Update() {
  // onSwipe does not test _gameState itself; the swipe manager is given time here only while
  // Running.
  if (_gameState == GameState::Running && SwipeManager) SwipeManager->TakeTime(platform::Time::deltaTime());
}

void GameController::Init() {
  // Raised before anything else, so a coroutine still waiting with the old number can tell that
  // its board is gone.
  ++_board;
  _cube = nullptr;
  _gameState = GameState::Waiting;
  _undosQueued = 0;
  // A level that fails to load leaves no level in play (the restart button stays).
  _midEnd.Clear();

  std::string name;
  const Data::MapData& mapData = LevelSelection::LoadCurrentLevel(
      [](const std::string& level) -> const Data::MapData& { return G::DataService().GetLevelData(level); }, name);

  MapBuilder->Init(mapData, 0);
  _mapWidth = MapBuilder->MapWidth();
  _mapHeight = MapBuilder->MapHeight();
  // Made after MapBuilder->Init, which supplies the size, and before Load, so that the tiles Load
  // reports land in the new grid.
  _gridTiles = TileGrid(_mapWidth, _mapHeight);
  MapBuilder->Load();

  // startGame waits for the end of the frame before it sets Running, so the state prepared below
  // is in place by then.
  StartCoroutine(startGame(_board));
  SendProgression(platform::GAProgressionStatus::Start);

  // Gives 0 to 7, as the upper bound is excluded. A resumed level replaces it with its stored
  // colour.
  _colorCurrent = Utils::XRandom::Range(0, 8);
  // _cube is filled by the map's Box event, so null means no block was reported. The test must
  // precede boardFromGrid, which reads the block's position.
  if (!_cube) throw std::logic_error("level " + name + " has no start point");
  Model::Board board = boardFromGrid();
  Model::State first = Model::StartState(board, _colorCurrent);
  if (std::optional<Model::State> resumed = resumedState(name, board)) {
    first = std::move(*resumed);
    _colorCurrent = first.color;
  }
  _midEnd.Start(name, std::move(board), std::move(first));
}

Model::Board GameController::boardFromGrid() const {
  Model::Board board(_mapWidth, _mapHeight);
  for (int z = 0; z < _mapHeight; ++z) {
    for (int x = 0; x < _mapWidth; ++x) {
      if (tileAt({x, z})) board.SetFloor({x, z});
    }
  }
  const glm::ivec3 at = _cube->GridPosition();
  // The block's grid position includes the margin and model cells do not, so with a margin of m,
  // grid column m + 3 becomes cell 3.
  board.SetStart({at.x - TileGrid::Margin, at.z - TileGrid::Margin});
  return board;
}

// A stored state is used only if it decodes, names this level, matches the board's size, fits the
// board and is not finished. The size is compared before Misfit looks at the cells. Any failure
// logs its reason and clears the stored text, so the same save is not tried again; an empty text
// just means a fresh start.
std::optional<Model::State> GameController::resumedState(const std::string& name, const Model::Board& board) const {
  const std::string text = Data::PlayerPrefHelper::GetCurrentLevelState();
  if (text.empty()) return std::nullopt;
  std::string why;
  std::optional<Model::Stored> stored = Model::Decode(text, &why);
  if (stored && stored->level != name) {
    why = "it belongs to level " + stored->level;
  } else if (stored && (stored->width != board.Width() || stored->height != board.Height())) {
    why = "it is for a board of another size";
  } else if (stored) {
    if (std::optional<std::string> misfit = Model::Misfit(board, stored->state)) {
      why = *misfit;
    } else if (Model::IsComplete(board, stored->state)) {
      why = "it is a finished level";
    } else {
      return std::move(stored->state);
    }
  }
  platform::Log::Warning("stored level state dropped, level " + name + " starts fresh: " + why);
  Data::PlayerPrefHelper::ClearCurrentLevelState();
  return std::nullopt;
}

void GameController::Restart() {
  MapBuilder->Clear();
  // A restart starts the level afresh, also after the next start of the game.
  Data::PlayerPrefHelper::ClearCurrentLevelState();
  Init();
}

void GameController::onChange(const MidEnd::Change& change) {
  using Kind = MidEnd::ChangeKind;
  // Only a start or restart is drawn here. Rolls and undos are drawn by their coroutines, which
  // paint once the block has landed, although the new state is stored at once.
  if (change.kind == Kind::Start || change.kind == Kind::Restart) drawState(change.after);
  // Stored as it changes: a kill at any moment resumes at a state the level went
  // through. A finished level's state is not kept: completing it moves on, and the
  // stored level is then the next one (a skipped board still takes rolls).
  if (change.kind != Kind::Start && !_midEnd.IsComplete() && !IsBoardCompleted()) {
    Data::PlayerPrefHelper::SetCurrentLevelState(Model::Encode(_midEnd.Level(), _midEnd.Board(), change.after));
  }
  OnStateChanged.Invoke();
}

// Brings the scene to a state without animation: block colour, pose, then tiles. Collected tiles
// that the state leaves unpainted are cleared, so this works on a played board as well as on a new
// one.
void GameController::drawState(const Model::State& state) {
  _cube->ChangeColor(CubeColor(state.color));
  const BoxRules::Pose& p = state.pose;
  _cube->Rest({{p.ref.x + TileGrid::Margin, p.ref.z + TileGrid::Margin}, p.isLandscape, p.isUp, p.isLeft});
  const Model::Board& board = _midEnd.Board();
  for (int i = 0; i < board.CellCount(); ++i) {
    Tile* t = tileAt(board.CellOf(i));
    if (!t) continue;
    if (state.painted.Test(i)) {
      t->ChangeColor(TileColor(state.color));
    } else if (t->IsCollected()) {
      t->Unpaint();
    }
  }
}

// Touches only tiles whose painted bit differs. If a roll landed on cells A and B and A was
// painted before, undoing it clears B alone.
void GameController::drawPaint(const Model::State& before, const Model::State& after) {
  const Model::Board& board = _midEnd.Board();
  for (int i = 0; i < board.CellCount(); ++i) {
    if (before.painted.Test(i) == after.painted.Test(i)) continue;
    Tile* t = tileAt(board.CellOf(i));
    if (!t) continue;
    if (after.painted.Test(i)) {
      t->ChangeColor(TileColor(after.color));
    } else {
      t->Unpaint();
    }
  }
}

platform::Routine GameController::startGame(std::uint64_t board) {
  co_yield platform::WaitForEndOfFrame{};
  if (!isCurrentBoard(board)) co_return;
  _gameState = GameState::Running;
  OnGameStart.Invoke();
}

void GameController::onSwipe(const ZInput::SwipeAction& action) {
  const std::optional<Direction> roll = Directions::FromSwipe(action.direction);
  if (!roll || !_cube || !_midEnd.HasLevel()) return;
  // Copied before Roll changes the current state, because MoveCells works from the pose in which
  // the roll starts.
  const BoxRules::Pose before = _midEnd.Current().pose;
  if (_midEnd.Roll(*roll)) {
    // The tiles the landing paints, in the rules' order.
    _tileToChangeColor.clear();
    for (const Model::Cell& c : BoxRules::MoveCells(before, *roll)) {
      if (Tile* t = tileAt(c)) _tileToChangeColor.push_back(t);
    }
    // The model has already moved; updateCube colours the tiles gathered above when the animation
    // ends.
    StartCoroutine(moveCube(*roll, _board));
  } else {
    if (CameraHelper) CameraHelper->EffectCubeMoveFail(Directions::Of(*roll).vector);
    StartCoroutine(fakeMoveCube(*roll, _board));
  }
}

// Returns whether the press was accepted. During an animation it is only counted, and settle
// spends the count afterwards: three presses during one roll take back that roll and the two
// before it.
bool GameController::Undo() {
  if (!CanUndo()) return false;
  if (_gameState != GameState::Running) {
    // Whatever runs ends first; then one undo per press, as far as the history goes.
    // A roll that finishes the level leaves nothing to undo.
    ++_undosQueued;
    return true;
  }
  _undosQueued = 1;
  StartCoroutine(undoCube(_board));
  return true;
}

platform::Routine GameController::moveCube(Direction dir, std::uint64_t board) {
  _gameState = GameState::Waiting;
  G::AudioPlayer().PlaySound(C::AudioIds::Sound::CubeFlipFinish);
  // The roll runs on the block itself, so it ends with the block if the board goes.
  co_yield _cube->StartCoroutine(_cube->Roll(dir));
  // The board can be replaced during a wait, so its number is tested before the block or tiles are
  // touched again.
  if (!isCurrentBoard(board)) co_return;
  co_yield updateCube();
  if (!isCurrentBoard(board)) co_return;
  if (isComplete()) {
    _undosQueued = 0;
    platform::Haptics::Impact(platform::HapticStrength::Medium);
    co_yield platform::WaitForSeconds{0.1f};
    if (!isCurrentBoard(board)) co_return;
    platform::Haptics::Impact(platform::HapticStrength::Medium);
    co_yield platform::WaitForSeconds{0.1f};
    if (!isCurrentBoard(board)) co_return;
    platform::Haptics::Impact(platform::HapticStrength::Medium);
    CompleteLevel(false);
    // This path skips settle, so the state stays Waiting until a new board's startGame sets
    // Running.
    co_return;
  }
  co_yield settle(board);
}

platform::Routine GameController::fakeMoveCube(Direction dir, std::uint64_t board) {
  _gameState = GameState::Waiting;
  co_yield _cube->StartCoroutine(_cube->Tilt(dir));
  if (!isCurrentBoard(board)) co_return;
  co_yield settle(board);
}

// Ends a roll or tilt. Queued undos go first, and undoCube then sets Running itself; otherwise
// play resumes at once.
platform::Routine GameController::settle(std::uint64_t board) {
  if (_undosQueued > 0) {
    co_yield undoCube(board);
    co_return;
  }
  _gameState = GameState::Running;
}

platform::Routine GameController::undoCube(std::uint64_t board) {
  _gameState = GameState::Waiting;
  // The count drops only after each undo, and presses made meanwhile raise it. With 2 queued and
  // one more press during the first, three undos run if the history is that long.
  for (; _undosQueued > 0; --_undosQueued) {
    // The move and the old state are read before Undo changes them: one gives the direction to
    // roll back, the other lets drawPaint find the tiles that differ.
    const std::optional<Direction> taken = _midEnd.LastMove();
    const Model::State before = _midEnd.Current();
    if (!taken || IsBoardCompleted() || !_midEnd.Undo()) break;
    G::AudioPlayer().PlaySound(C::AudioIds::Sound::CubeFlipFinish);
    // A roll and the roll back leave the block in the pose it had: the rules' own
    // symmetry, so the block's animation and the model agree without a jump.
    co_yield _cube->StartCoroutine(_cube->Roll(BoxRules::Opposite(*taken)));
    if (!isCurrentBoard(board)) co_return;
    drawPaint(before, _midEnd.Current());
    _cube->EffectMoveFinish();
    co_yield platform::WaitForNextFrame{};
    if (!isCurrentBoard(board)) co_return;
  }
  _undosQueued = 0;
  _gameState = GameState::Running;
}

platform::Routine GameController::updateCube() {
  const glm::ivec3 at = _cube->GridPosition();
  // GridPosition already includes the margin, so it indexes _gridTiles directly.
  Tile* tile = _gridTiles.At(at.x, at.z);
  if (EffectController && tile) {
    EffectController->ShowEffectCubeStartMove(tile->transform(), _cube->transform(), _colorCurrent);
    EffectController->ShowEffectCubeMoveFinish(tile->transform(), _cube->transform(), _colorCurrent);
  }
  _cube->EffectMoveFinish();
  for (Tile* t : _tileToChangeColor) t->ChangeColor(TileColor(_colorCurrent));
  co_yield platform::WaitForNextFrame{};
}

bool GameController::isComplete() const { return _midEnd.IsComplete(); }

// Judges by the tiles in the scene, while isComplete asks the model, which can be complete before
// the last roll has painted its tiles. Empty cells are passed over, so a grid without tiles counts
// as complete.
bool GameController::IsLevelComplete() const {
  for (int y = 0; y < _gridTiles.rows(); ++y) {
    for (int x = 0; x < _gridTiles.columns(); ++x) {
      const Tile* t = _gridTiles[y][x];
      if (t && !t->IsCollected()) return false;
    }
  }
  return true;
}

void GameController::CompleteLevel(bool playSound) {
  (void)playSound;
  // A skipped board stays Running until the screen restarts it: solving it meanwhile
  // must not complete (and advance) a second time.
  if (_completedBoard == _board) return;
  // Set before the event is raised, so a listener that calls CompleteLevel again returns at the
  // test above.
  _completedBoard = _board;
  // Must come before AdvanceLevel, because SendProgression reads the current level at the moment
  // it is called.
  SendProgression(platform::GAProgressionStatus::Complete);
  OnGameComplete.Invoke();
  // The finished level's state goes in the same save as the next level's name.
  platform::PrefsBatch change(platform::PlayerPrefs::Store());
  Data::PlayerPrefHelper::ClearCurrentLevelState();
  LevelSelection::AdvanceLevel();
  change.Commit();
  // Started after the level has advanced, because the banner shows the current level minus one:
  // once the counter reads 8, it names level 7.
  StartCoroutine(completeSequence());
}

platform::Routine GameController::completeSequence() {
  G::AudioPlayer().PlaySound(C::AudioIds::Sound::LevelFinish);
  // The celebration routine is started on EffectController, so it belongs to that component and
  // completeSequence can end at once.
  if (EffectController) EffectController->StartCoroutine(EffectController->showEffectFirework(0));
  co_return;
}

}  // namespace Gameplay
