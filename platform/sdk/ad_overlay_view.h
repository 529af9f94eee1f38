// The simulated full-screen ad, drawn: while the ads network stand-in shows an
// interstitial or a rewarded video (MobileAds::CurrentOverlay()), a canvas over
// everything dims the game, shows the ad's panel with its countdown, and a close
// button that ends it (MobileAds::CloseOverlay(); a rewarded video closed early gives
// no reward). The overlay catches every touch while it shows. Front ends with a
// screen make one at start; it survives scene changes.
#pragma once

#include "platform/core/game_object.h"

namespace platform {

class Text;

class AdOverlayView : public Component {
 public:
  static constexpr int SortingOrder = 1000;  // over every screen and popup

  // Builds the overlay (hidden) in the surviving scene, with an event system when the
  // engine has none, so its button can be pressed.
  static AdOverlayView* Create();

  void Update() override;

 private:
  ObjectRef<GameObject> _root;  // shown while an ad shows
  ObjectRef<Text> _title;
  ObjectRef<Text> _countdown;
  int _shownSeconds = -1;
};

}  // namespace platform
