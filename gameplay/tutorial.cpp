/*
 * Runs the tutorial overlay from fade-in to destruction. Show creates a trail, activates the
 * overlay and fades it in; when that completes, playHand starts an endless loop that moves the
 * hand, drops the trail at the end of the stroke and makes a new one once the hand is back at the
 * start. The exit step and hide both end in fadeOutAndDestroy. Tween callbacks hold an ObjectRef
 * rather than a bare pointer, because the tutorial may be gone when they run.
 */
#include "gameplay/tutorial.h"

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "ui/x_text.h"

namespace Gameplay {

namespace Tweens = platform::Tweens;

Tutorial::Tutorial(Parts parts)
    : _canvasGroup(parts.canvasGroup), _textStep(parts.textStep), _hand(parts.hand), _trailTemplate(parts.trail) {}

void Tutorial::Show() {
  platform::CanvasGroup* group = _canvasGroup.get();
  if (!group) return;
  newTrail();
  group->gameObject().SetActive(true);
  platform::ObjectRef<Tutorial> self(this);
  Tweens::Fade(*group, 1.0f, 0.5f).OnComplete([self] {
    if (Tutorial* t = self.get()) t->playHand();
  });
}

void Tutorial::playHand() {
  platform::Image* hand = _hand.get();
  // Closing may begin during the fade-in, whose completion must then not start the hand.
  if (!hand || _closing) return;
  platform::ObjectRef<Tutorial> self(this);
  platform::Transform& t = hand->transform();
  platform::Sequence seq = Tweens::NewSequence();
  // One round lasts 1.0 + 0.5 + 0.3 + 0.2 = 2 seconds: stroke, pause, fade, pause.
  seq.Append(Tweens::LocalMoveX(t, HandReach, 1.0f).OnComplete([self] {
       if (Tutorial* tut = self.get()) tut->destroyTrail();
     }))
      .AppendInterval(0.5f)
      .Append(Tweens::Fade(*hand, 0.0f, 0.3f).OnComplete([self] {
        Tutorial* tut = self.get();
        if (!tut || !tut->_hand) return;
        platform::Transform& h = tut->_hand->transform();
        // The jump back happens at alpha 0, so it is not seen, and before newTrail, so the new
        // trail begins at the start of the track.
        h.SetLocalPosition({-HandReach, h.localPosition().y, 0.0f});
        tut->newTrail();
      }))
      .AppendInterval(0.2f);
  seq.SetLoops(-1, platform::LoopType::Restart);
  seq.SetTarget(hand->gameObject());
  _seq = seq;
}

void Tutorial::newTrail() {
  platform::Image* hand = _hand.get();
  if (!hand || !_trailTemplate) return;
  platform::GameObject* trail = _trailTemplate.Instantiate();
  if (!trail) return;
  trail->SetParent(&hand->gameObject(), true);
  trail->transform().SetLocalPosition(glm::vec3(0.0f));
  // The hand is held upright inside the turned track; the trail lies along the track.
  trail->transform().SetLocalEulerAngles({0.0f, 0.0f, _trackAngle});
  // Replaces the reference without destroying the old trail; in the loop destroyTrail has already
  // run.
  _trail = trail;
}

void Tutorial::destroyTrail() {
  if (platform::GameObject* trail = _trail.get()) trail->engine().Destroy(trail);
  _trail = {};
}

void Tutorial::SetDirection(Direction direction) {
  switch (direction) {
    case Direction::Right: _trackAngle = 0.0f; break;
    case Direction::Up: _trackAngle = 90.0f; break;
    case Direction::Left: _trackAngle = 180.0f; break;
    case Direction::Down: _trackAngle = 270.0f; break;
  }
  platform::Image* hand = _hand.get();
  if (!hand) return;
  if (platform::GameObject* track = hand->gameObject().parent()) {
    track->transform().SetLocalEulerAngles({0.0f, 0.0f, _trackAngle});
  }
  // The opposite turn cancels the track's. For Up the track has 90 degrees, the hand -90 and the
  // trail, a child of the hand, +90, so the trail ends up at 90 again.
  hand->transform().SetLocalEulerAngles({0.0f, 0.0f, -_trackAngle});
  if (platform::GameObject* trail = _trail.get()) trail->transform().SetLocalEulerAngles({0.0f, 0.0f, _trackAngle});
}

void Tutorial::SetStep(Data::ObjectType type) {
  UI::XText* text = _textStep.get();
  switch (type) {
    case Data::ObjectType::Plus:
      if (text) text->SetValue("Color the box");
      break;
    case Data::ObjectType::Color:
      if (text) text->SetValue("Match with the colored tile");
      break;
    case Data::ObjectType::ExitPoint:
      if (text) text->SetValue("Get to the exit");
      // Destruction follows after about 1.3 seconds: the delay of 1.0 and the fade of 0.3.
      fadeOutAndDestroy(1.0f);
      break;
    default:
      break;
  }
}

void Tutorial::hide() { fadeOutAndDestroy(0.0f); }

void Tutorial::fadeOutAndDestroy(float delaySeconds) {
  platform::CanvasGroup* group = _canvasGroup.get();
  // Set before the delay, so IsClosing is already true while the last text is still readable.
  _closing = true;
  platform::ObjectRef<Tutorial> self(this);
  auto destroy = [self] {
    if (Tutorial* t = self.get()) t->gameObject().engine().Destroy(&t->gameObject());
  };
  // With no group there is nothing to fade, so the object goes at once, whatever the delay.
  if (!group) {
    destroy();
    return;
  }
  platform::Sequence seq = Tweens::NewSequence();
  if (delaySeconds > 0) seq.AppendInterval(delaySeconds);
  seq.Append(Tweens::Fade(*group, 0.0f, 0.3f).OnComplete(destroy));
  seq.SetTarget(gameObject());
}

}  // namespace Gameplay
