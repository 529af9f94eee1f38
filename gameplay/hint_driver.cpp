#include "gameplay/hint_driver.h"

#include "gameplay/box.h"
#include "gameplay/game_controller.h"
#include "gameplay/hint_controller.h"
#include "gameplay/hint_number.h"
#include "gameplay/tile.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace Gameplay {

using State = GameController::GameState;

void HintDriver::Start() {
  if (GameController) _stateEvent = GameController->OnStateChanged.Add([this] { onStateChanged(); });
  if (HintController) _closeEvent = HintController->OnClose.Add([this] { hideBadges(); });
  // After the layout has framed the board for this frame, so the badges sit on their tiles.
  if (BadgeCamera) _lensSystem = gameObject().engine().AddSystem(platform::FrameStep::Layout, [this] { matchLens(); });
}

void HintDriver::OnDestroy() {
  if (GameController) GameController->OnStateChanged.Remove(_stateEvent);
  if (HintController) HintController->OnClose.Remove(_closeEvent);
  if (_lensSystem >= 0) gameObject().engine().RemoveSystem(_lensSystem);
  _lensSystem = -1;
}

void HintDriver::matchLens() {
  platform::Camera* badges = BadgeCamera;
  const platform::Camera* board = BoardCamera;
  if (!badges || !badges->enabled() || !board) return;
  badges->SetFieldOfView(board->fieldOfView());
  badges->SetNearClipPlane(board->nearClipPlane());
  badges->SetFarClipPlane(board->farClipPlane());
  badges->SetOrthographic(board->orthographic());
  badges->SetOrthographicSize(board->orthographicSize());
  badges->SetRect(board->rect());
  badges->SetAspect(board->aspect());
}

bool HintDriver::IsShowing() const { return HintController && HintController->IsShowing() && !_shown.empty(); }

bool HintDriver::mayAnswer() const {
  if (!GameController || !HintController) return false;
  const MidEnd& mid = GameController->Mid();
  const bool playable = GameController->State() == State::Running && !GameController->IsBoardCompleted() &&
                        mid.HasLevel() && !mid.IsComplete();
  return playable && (!MayOffer || MayOffer());
}

void HintDriver::Request() {
  _idle = 0.0f;
  // At once where the block stands still: a known answer shows in the frame of the tap.
  _wanted = !mayAnswer();
  if (!_wanted) begin();
}

void HintDriver::Update() {
  if (!GameController || !HintController) return;
  if (const std::optional<Solver::Solution> way = _search.Take()) show(*way);
  if (!mayAnswer()) return;
  const MidEnd& mid = GameController->Mid();
  if (!_prepared) {
    // The block has landed: the way on from here is found before anyone asks.
    _prepared = true;
    _search.Prepare(mid.Board(), mid.Current());
  }
  if (_wanted) {
    _wanted = false;
    begin();
    return;
  }
  if (IsShowing() || _search.IsSearching()) return;
  _idle += platform::Time::deltaTime();
  if (_idle >= IdleSeconds) begin();
}

void HintDriver::onStateChanged() {
  const MidEnd& mid = GameController->Mid();
  const int painted = mid.HasLevel() ? mid.Current().painted.Count() : 0;
  // Progress is paint: rolling about on painted tiles still counts as lost. Taking
  // paint back, a restart or a new level starts the wait again.
  if (painted != _painted || mid.IsAtFirst()) _idle = 0.0f;
  _painted = painted;
  _wanted = false;  // asked for where the player no longer is (a press during the celebration)
  _search.Cancel();
  _prepared = false;
  hide();
}

void HintDriver::begin() {
  _idle = 0.0f;
  const MidEnd& mid = GameController->Mid();
  if (std::optional<Solver::Solution> way = _search.Start(mid.Board(), mid.Current())) show(*way);
}

void HintDriver::show(const Solver::Solution& way) {
  hideBadges();
  const MidEnd& mid = GameController->Mid();
  if (way.status == Solver::Solution::Status::Unsolvable || !mid.HasLevel()) return;
  _shown = Hints::Badges(mid.Board(), mid.Current(), way.moves);
  for (const Hints::Badge& b : _shown) {
    Tile* tile = GameController->GridTiles().At(b.cell.x + TileGrid::Margin, b.cell.z + TileGrid::Margin);
    if (!tile || !tile->HintNumber) continue;
    tile->HintNumber->SetNumber(Data::ObjectType::Normal, b.number);
    _badges.emplace_back(tile->HintNumber);
  }
  if (_shown.empty()) return;
  if (BadgeCamera) {
    BadgeCamera->SetEnabled(true);
    matchLens();
  }
  const glm::ivec3 at = GameController->Cube() ? GameController->Cube()->GridPosition() : glm::ivec3(0);
  // The close timer of an earlier hint would end this one early: one hint, one timer.
  HintController->StopAllCoroutines();
  HintController->Show(GameController->GridTiles(), at);
}

void HintDriver::hideBadges() {
  for (const platform::ObjectRef<HintNumber>& badge : _badges) {
    if (HintNumber* b = badge.get()) b->gameObject().SetActive(false);
  }
  _badges.clear();
  _shown.clear();
  if (BadgeCamera) BadgeCamera->SetEnabled(false);
}

void HintDriver::hide() {
  const bool showing = HintController && HintController->IsShowing();
  hideBadges();
  if (showing) HintController->hide();  // raises OnClose, which finds nothing left to hide
}

}  // namespace Gameplay
