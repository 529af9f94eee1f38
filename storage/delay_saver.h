// Debounces saving: the first DelaySave() of a burst schedules one Save call
// DelayInSeconds later, and the app going to the background or quitting saves at
// once. The object it sits on survives scene changes.
#pragma once

#include <functional>

#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"

namespace ZUserData {

class DelaySaver : public platform::Component {
 public:
  // Real time: a game paused by a time scale of 0 must still save.
  static constexpr float DelayInSeconds = 30.0f;

  // Set by the owner. An error it raises is logged and the game carries on.
  std::function<void()> Save;

  // Schedules a save unless one is scheduled already, so the first request of a
  // burst fixes the time.
  void DelaySave();
  // Drops the scheduled save, if any, without calling Save.
  void CancelCurrentDelaySaveIfAny();
  bool IsSaveScheduled() const { return _currentCor.IsValid() && !_currentCor.IsDone(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Routine delayedSave();
  void onApplicationPause(bool paused);
  void onApplicationQuit();
  void saveNow();

  platform::Coroutine _currentCor;  // the scheduled save, or empty
  platform::Event<bool>::Id _pauseHandler = 0;
  platform::Event<>::Id _quitHandler = 0;
};

}  // namespace ZUserData
