// Stand-in for the crash-reporting SDK: an initialise call and the initialiser
// component that start-up puts on a surviving object. Both only log and remember that
// they ran; there is nowhere to send reports to.
#pragma once

#include "platform/core/game_object.h"

namespace platform {

class Crashlytics {
 public:
  static void Initialize();
  static bool IsInitialized();
  static int InitializeCount();  // calls so far in this process (tests)
};

// The SDK's initialiser object: wakes the SDK's crash handler (here: a log line).
class CrashlyticsInitializer : public Component {
 public:
  void Awake() override;
};

}  // namespace platform
