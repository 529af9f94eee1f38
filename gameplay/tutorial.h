// The tutorial overlay: one line of instruction and a hand that swipes along a track,
// over and over, leaving a trail. It lives until its exit step or hide() fades it out
// and destroys it; it cannot be shown again in the same scene after that.
//
// The track runs along its own x from -HandReach to +HandReach; SetDirection turns it
// so the hand swipes the way the player should (the hand itself stays upright).
#pragma once

#include <functional>
#include <string>

#include "gameplay/box_rules.h"
#include "levels/map_data.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/tween/tween.h"

namespace platform {
class CanvasGroup;
class Image;
}  // namespace platform

namespace UI {
class XText;
}

namespace Gameplay {

class Tutorial : public platform::Component {
 public:
  static constexpr float HandReach = 185.0f;  // canvas units either side of the track's centre

  // What the scene wires in.
  struct Parts {
    platform::CanvasGroup* canvasGroup = nullptr;  // the overlay's root; starts inactive
    UI::XText* textStep = nullptr;
    platform::Image* hand = nullptr;               // on a child of `track`
    platform::Template trail;                      // an image that follows the hand
  };

  Tutorial() = default;
  explicit Tutorial(Parts parts);

  std::function<void()> OnReplay;  // kept for the screen; nothing calls it

  // Fades the overlay in, then swipes the hand endlessly.
  void Show();
  // Turns the hand's track towards a roll direction (Right is the track's own way).
  void SetDirection(Direction direction);
  // The instruction for an object type; Box and Normal keep the current one. The exit
  // step fades the overlay out a second later and destroys it.
  void SetStep(Data::ObjectType type);
  // Fades the overlay out and destroys it.
  void hide();

  // Read-outs for the screen and tests.
  platform::CanvasGroup* CanvasGroup() const { return _canvasGroup.get(); }
  UI::XText* TextStep() const { return _textStep.get(); }
  platform::Image* Hand() const { return _hand.get(); }
  platform::GameObject* CurrentTrail() const { return _trail.get(); }
  const platform::Sequence& HandSequence() const { return _seq; }
  bool IsClosing() const { return _closing; }

 private:
  void newTrail();
  void destroyTrail();
  void playHand();
  void fadeOutAndDestroy(float delaySeconds);

  platform::ObjectRef<platform::CanvasGroup> _canvasGroup;
  platform::ObjectRef<UI::XText> _textStep;
  platform::ObjectRef<platform::Image> _hand;
  platform::Template _trailTemplate;
  platform::ObjectRef<platform::GameObject> _trail;
  platform::Sequence _seq;
  float _trackAngle = 0.0f;  // degrees, counter-clockwise
  bool _closing = false;
};

}  // namespace Gameplay
