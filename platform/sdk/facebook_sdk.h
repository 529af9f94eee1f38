// Stand-in for the Facebook SDK's initialisation: logs it and remembers it.
#pragma once

namespace platform {

class FacebookSdk {
 public:
  // No callbacks: start-up does not wait for it.
  static void Init();
  static bool IsInitialized();
};

}  // namespace platform
