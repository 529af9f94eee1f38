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
#include "platform/sdk/game_analytics.h"
#include "platform/sdk/haptics.h"

namespace Gameplay {

namespace {

glm::vec4 CubeColor(int index) {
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

std::string GameController::LevelText(int level) {
  char text[16];
  std::snprintf(text, sizeof text, "%05d", level);
  return text;
}

void GameController::Setup() {
  if (_isSetup) return;
  _isSetup = true;
  MapBuilder->OnMapTileAdded.Add([this](Tile* tile) {
    const glm::ivec2 p = tile->GridPosition();
    if (_gridTiles.Contains(p.x, p.y)) _gridTiles[p.y][p.x] = tile;
  });
  MapBuilder->OnMapObjectAdded.Add([this](platform::GameObject* obj, Data::ObjectType type) {
    if (type == Data::ObjectType::Box) _cube = obj->GetComponent<Box>();
  });
  SwipeManager->OnSwipe.Add([this](ZInput::SwipeAction action) { onSwipe(action); });
}

void GameController::Update() {
  if (_gameState == GameState::Running && SwipeManager) SwipeManager->TakeTime(platform::Time::deltaTime());
}

void GameController::Init() {
  ++_board;
  _cube = nullptr;
  _gameState = GameState::Waiting;

  std::string name;
  const Data::MapData& mapData = LevelSelection::LoadCurrentLevel(
      [](const std::string& level) -> const Data::MapData& { return G::DataService().GetLevelData(level); }, name);

  MapBuilder->Init(mapData, 0);
  _mapWidth = MapBuilder->MapWidth();
  _mapHeight = MapBuilder->MapHeight();
  _gridTiles = TileGrid(_mapWidth, _mapHeight);
  MapBuilder->Load();

  StartCoroutine(startGame(_board));
  SendProgression(platform::GAProgressionStatus::Start);

  _colorCurrent = Utils::XRandom::Range(0, 8);
  if (!_cube) throw std::logic_error("level " + name + " has no start point");
  _cube->ChangeColor(CubeColor(_colorCurrent));
  const glm::ivec3 at = _cube->GridPosition();
  if (Tile* start = _gridTiles.At(at.x, at.z)) start->ChangeColor(TileColor(_colorCurrent));
}

void GameController::Restart() {
  MapBuilder->Clear();
  Init();
}

platform::Routine GameController::startGame(std::uint64_t board) {
  co_yield platform::WaitForEndOfFrame{};
  if (!isCurrentBoard(board)) co_return;
  _gameState = GameState::Running;
  OnGameStart.Invoke();
}

void GameController::onSwipe(const ZInput::SwipeAction& action) {
  const std::optional<Direction> roll = Directions::FromSwipe(action.direction);
  if (!roll) return;
  const glm::vec3 dir = Directions::Of(*roll).vector;
  if (!_cube) return;
  _tileToChangeColor.clear();
  if (_cube->CanMove(_gridTiles, dir, _tileToChangeColor)) {
    StartCoroutine(moveCube(dir, _board));
  } else {
    if (CameraHelper) CameraHelper->EffectCubeMoveFail(dir);
    StartCoroutine(fakeMoveCube(dir, _board));
  }
}

platform::Routine GameController::moveCube(glm::vec3 dir, std::uint64_t board) {
  _gameState = GameState::Waiting;
  G::AudioPlayer().PlaySound(C::AudioIds::Sound::CubeFlipFinish);
  // The roll runs on the block itself, so it ends with the block if the board goes.
  co_yield _cube->StartCoroutine(_cube->Move(dir));
  if (!isCurrentBoard(board)) co_return;
  co_yield updateCube();
  if (!isCurrentBoard(board)) co_return;
  if (isComplete()) {
    platform::Haptics::Impact(platform::HapticStrength::Medium);
    co_yield platform::WaitForSeconds{0.1f};
    if (!isCurrentBoard(board)) co_return;
    platform::Haptics::Impact(platform::HapticStrength::Medium);
    co_yield platform::WaitForSeconds{0.1f};
    if (!isCurrentBoard(board)) co_return;
    platform::Haptics::Impact(platform::HapticStrength::Medium);
    CompleteLevel(false);
    co_return;
  }
  _gameState = GameState::Running;
}

platform::Routine GameController::fakeMoveCube(glm::vec3 dir, std::uint64_t board) {
  _gameState = GameState::Waiting;
  co_yield _cube->StartCoroutine(_cube->FakeMove(dir));
  if (!isCurrentBoard(board)) co_return;
  _gameState = GameState::Running;
}

platform::Routine GameController::updateCube() {
  const glm::ivec3 at = _cube->GridPosition();
  Tile* tile = _gridTiles.At(at.x, at.z);
  if (EffectController && tile) {
    EffectController->ShowEffectCubeStartMove(tile->transform(), _cube->transform(), _colorCurrent);
    EffectController->ShowEffectCubeMoveFinish(tile->transform(), _cube->transform(), _colorCurrent);
  }
  _cube->EffectMoveFinish();
  for (Tile* t : _tileToChangeColor) t->ChangeColor(TileColor(_colorCurrent));
  co_yield platform::WaitForNextFrame{};
}

bool GameController::isComplete() const {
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
  _completedBoard = _board;
  SendProgression(platform::GAProgressionStatus::Complete);
  OnGameComplete.Invoke();
  LevelSelection::AdvanceLevel();
  StartCoroutine(completeSequence());
}

platform::Routine GameController::completeSequence() {
  G::AudioPlayer().PlaySound(C::AudioIds::Sound::LevelFinish);
  if (EffectController) EffectController->StartCoroutine(EffectController->showEffectFirework(0));
  co_return;
}

}  // namespace Gameplay
