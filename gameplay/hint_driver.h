// Drives the hint from where the player stands: after IdleSeconds of running play
// without painting a new tile, or when asked (the hint button), it finds a shortest
// completion from the current state (HintSearch) and numbers the tiles of its first
// rolls with their badges (HintNumber), in order, through the HintController. The
// search begins ahead, as soon as the block has landed, so the answer is there when
// asked. The hint goes as soon as the state changes (a roll, an undo, a new level) and
// closes by itself after the HintController's delay.
#pragma once

#include <functional>
#include <vector>

#include "gameplay/hint_plan.h"
#include "gameplay/hint_search.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"

namespace platform {
class Camera;
}

namespace Gameplay {

class GameController;
class HintController;
class HintNumber;

class HintDriver : public platform::Component {
 public:
  // Seconds of running play without a newly painted tile before a hint offers itself:
  // long enough that a player thinking through a move is left alone, short enough that
  // one who is lost is not left waiting for the skip button (ten seconds).
  static constexpr float IdleSeconds = 8.0f;

  // Set in the scene.
  Gameplay::GameController* GameController = nullptr;
  Gameplay::HintController* HintController = nullptr;
  // The camera that draws the badges over the block (BoardRig::BadgeCamera), on while
  // badges show, and the board camera whose lens it takes; none draws them with the board.
  platform::Camera* BadgeCamera = nullptr;
  platform::Camera* BoardCamera = nullptr;
  // The screen's say: false while a popup is open, the tutorial teaches, or the level
  // was skipped. Asked every frame; none means always.
  std::function<bool()> MayOffer;

  // The hint button: a hint now (again, if one is showing), in this frame when its
  // answer is known. While a roll runs it comes once the block has landed.
  void Request();

  bool IsShowing() const;
  bool IsSearching() const { return _search.IsSearching(); }
  // The badges showing now, in order; empty when no hint shows.
  const std::vector<Hints::Badge>& Shown() const { return _shown; }
  float IdleTime() const { return _idle; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool mayAnswer() const;  // the block stands still in play and the screen allows a hint
  void onStateChanged();
  void begin();
  void show(const Solver::Solution& way);
  void hideBadges();
  void hide();
  void matchLens();

  HintSearch _search;
  float _idle = 0.0f;
  bool _wanted = false;  // asked for while the board could not answer
  bool _prepared = false;  // the search ahead from the current state has begun
  int _painted = -1;     // painted cells at the last change
  std::vector<Hints::Badge> _shown;
  std::vector<platform::ObjectRef<HintNumber>> _badges;  // their badges, gone with their tiles
  platform::Event<>::Id _stateEvent = 0;
  platform::Event<>::Id _closeEvent = 0;
  int _lensSystem = -1;
};

}  // namespace Gameplay
