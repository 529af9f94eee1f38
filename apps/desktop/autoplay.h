// The window plays by itself (--autoplay): each level is solved by levelkit and its
// rolls are pressed as arrow keys, one whenever the block is ready, so the whole
// front end runs as it does for a player (a demonstration, and soak measurements).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/game_object.h"

namespace App {
class GameEntry;
}
namespace Gameplay {
class GameController;
}

namespace Desktop {

class AutoPlayer {
 public:
  explicit AutoPlayer(App::GameEntry& entry) : _entry(entry) {}
  ~AutoPlayer();
  AutoPlayer(const AutoPlayer&) = delete;
  AutoPlayer& operator=(const AutoPlayer&) = delete;
  // Once a frame, before the entry's frame.
  void Update();
  int levelsCompleted() const { return _completed; }

 private:
  App::GameEntry& _entry;
  platform::ObjectRef<Gameplay::GameController> _subscribed;  // counted on from its first level
  std::uint64_t _subscription = 0;
  int _completed = 0;
  std::string _level;  // the level the plan is for
  std::string _moves;  // letters U D L R
  std::size_t _next = 0;
  bool _waitForRoll = false;
};

}  // namespace Desktop
