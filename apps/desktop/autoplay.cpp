/*
 * Plays the game through its keyboard input. Each Update looks up the gameplay controller, counts
 * finished levels through its event and, when the block is ready, presses the key for the next
 * letter of the plan. A plan is made when the level's name changes and starts from the first of
 * the level's starts, so a level with rolls already made is restarted first. After a press, no
 * other key goes out until the controller has been seen waiting.
 */
#include "apps/desktop/autoplay.h"

#include "app/g.h"
#include "app/game_entry.h"
#include "gameplay/directions.h"
#include "gameplay/game_controller.h"
#include "levels/data_service.h"
#include "levels/player_pref_helper.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "tools/levelkit/level.h"
#include "tools/levelkit/solver.h"
#include "tools/levelkit/state_graph.h"

namespace Desktop {

// The handler captures this object, so it must not outlive it. The reference may be empty, when no
// controller was ever found, and then there is nothing to remove.
AutoPlayer::~AutoPlayer() {
  if (Gameplay::GameController* game = _subscribed.get()) game->OnGameComplete.Remove(_subscription);
}

void AutoPlayer::Update() {
  Gameplay::GameController* found = _entry.FindController();
  if (!found) return;  // the gameplay scene has not opened yet
  Gameplay::GameController& game = *found;
  // A controller not seen before gets its own handler; the running count carries over.
  if (_subscribed.get() != found) {
    _subscribed = found;
    _subscription = game.OnGameComplete.Add([this] { ++_completed; });
  }
  using State = Gameplay::GameController::GameState;
  if (_waitForRoll) {  // one key per roll: wait until the key has been taken
    if (game.State() == State::Waiting) _waitForRoll = false;
    return;
  }
  if (game.State() != State::Running || game.IsLevelComplete()) return;
  const std::string name = Data::PlayerPrefHelper::GetCurrentLevelMapId();
  if (name != _level) {
    // A level resumed half played: the solution starts from the level's start.
    if (game.Mid().Rolls() > 0) {
      // The level's name is not stored yet, so a later Update comes back here and plans once no
      // rolls are counted.
      game.Restart();
      return;
    }
    // Stored before solving: a level without starts or a solution keeps an empty plan and is not
    // solved again every frame.
    _level = name;
    _next = 0;
    _moves.clear();
    const Levelkit::Level level = Levelkit::LevelFromMap(G::DataService().GetLevelData(name));
    const auto starts = level.Starts();
    if (starts.empty()) return;
    const Levelkit::Solution plan = Levelkit::Solve(Levelkit::StateGraph::Build(level, starts.front()));
    if (plan.status == Levelkit::Solution::Status::Unsolvable) {
      platform::Log::Warning("autoplay: " + name + " cannot be solved");
      return;
    }
    _moves = plan.moves;
  }
  if (_next >= _moves.size()) return;
  const Gameplay::BoxRules::Cell step = Gameplay::Directions::Of(Levelkit::DirectionFromLetter(_moves[_next++])).step;
  // The z step is tested first: z above 0 is Up and below 0 Down; with z at 0, x = -1 gives Left
  // and x = 1 gives Right.
  const platform::Key key = step.z > 0   ? platform::Key::Up
                            : step.z < 0 ? platform::Key::Down
                            : step.x < 0 ? platform::Key::Left
                                         : platform::Key::Right;
  platform::Input::Feed().KeyDown(key);
  platform::Input::Feed().KeyUp(key, 1);
  _waitForRoll = true;
}

}  // namespace Desktop
