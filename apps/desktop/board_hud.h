// What the window shows around the board until the gameplay screen carries it: the
// background picture as the board camera's backdrop and the "LEVEL {0}" caption, and
// the next level 2.3 s after a completed one (as the gameplay screen will do it).
#pragma once

#include "platform/core/game_object.h"

namespace App {
class GameEntry;
}
namespace platform {
class Text;
}

namespace Desktop {

class BoardHud {
 public:
  explicit BoardHud(App::GameEntry& entry);
  // Once a frame, after the entry's frame: the caption follows the level, and the
  // next level starts when its time has come.
  void Update(float realDeltaSeconds);
  int levelsCompleted() const { return _completed; }

 private:
  App::GameEntry& _entry;
  platform::ObjectRef<platform::Text> _caption;
  float _nextLevelIn = -1;  // seconds of real time; < 0: none due
  int _completed = 0;
  int _shownLevel = -1;
};

}  // namespace Desktop
