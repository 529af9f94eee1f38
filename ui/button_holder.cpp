/*
 * Slides a button between two marker places and wiggles it while it is offered. All paths share
 * _isEnable: Show sets it, while a click, Hide or Reset clears it, which both blocks further
 * clicks and lets the wiggle run out. _move holds the latest slide and _seq the latest wiggle, so
 * that each can be killed before another takes its place. Clicks arrive only between Init and
 * OnSceneHidden.
 */
#include "ui/button_holder.h"

namespace UI {

using platform::Ease;
namespace Tweens = platform::Tweens;

ButtonHolder::ButtonHolder(Parts parts)
    : _actionButton(parts.actionButton), _hidePosition(parts.hidePosition), _showPosition(parts.showPosition) {}

namespace {

// Where a marker sits in its parent, resolved now.
glm::vec3 LocalPlace(platform::RectTransform& place) {
  place.Resolve();
  return place.transform().localPosition();
}

}  // namespace

void ButtonHolder::Reset() {
  _isEnable = false;
  XButton* button = _actionButton.get();
  platform::RectTransform* place = _hidePosition.get();
  if (!button || !place) return;
  // A slide still running would carry the button away from its parking place.
  _move.Kill();
  button->transform().SetLocalPosition(LocalPlace(*place));
}

void ButtonHolder::Init() {
  // The listener keeps a plain this, so the holder must outlive it or have it removed first.
  if (XButton* button = _actionButton.get()) button->OnClicked += [this](XButton&) { click(); };
}

void ButtonHolder::click() {
  if (!_isEnable) return;
  OnClicked.Invoke();
  // Cleared after the handlers have run, so they still see IsEnable() as true.
  _isEnable = false;
}

void ButtonHolder::OnSceneHidden() {
  if (XButton* button = _actionButton.get()) button->RemoveAllListeners();
}

void ButtonHolder::Show() {
  _isEnable = true;
  moveTo(_showPosition.get(), true);
}

void ButtonHolder::Hide() {
  _isEnable = false;
  hide();
}

void ButtonHolder::hide() { moveTo(_hidePosition.get(), false); }

void ButtonHolder::moveTo(platform::RectTransform* place, bool thenWiggle) {
  XButton* button = _actionButton.get();
  if (!button || !place) return;
  // The newest request wins over a slide still under way.
  _move.Kill();
  _move = Tweens::LocalMove(button->transform(), LocalPlace(*place), kSlideSeconds);
  if (thenWiggle) {
    // The callback holds an ObjectRef and looks the holder up when the slide ends, because it may
    // be gone by then.
    platform::ObjectRef<ButtonHolder> self(this);
    _move.OnComplete([self] {
      if (ButtonHolder* h = self.get()) h->wiggle();
    });
  }
}

void ButtonHolder::wiggle() {
  XButton* button = _actionButton.get();
  if (!button) return;
  if (_seq.IsValid()) _seq.Kill();
  platform::Transform& t = button->transform();
  auto turn = [&t](float degrees, float seconds) {
    return Tweens::LocalRotate(t, glm::vec3(0.0f, 0.0f, degrees), seconds).SetEase(Ease::Linear);
  };
  platform::Sequence seq = Tweens::NewSequence();
  // The turns take 0.5 s and the rest another 0.5 s, so a cycle lasts one second; it ends at 0
  // degrees, leaving the button upright.
  seq.Append(turn(-5.0f, 0.05f))
      .Append(turn(5.0f, 0.1f))
      .Append(turn(-5.0f, 0.1f))
      .Append(turn(5.0f, 0.1f))
      .Append(turn(-5.0f, 0.1f))
      .Append(turn(0.0f, 0.05f))
      .AppendInterval(0.5f);
  seq.SetTarget(button->gameObject());
  platform::ObjectRef<ButtonHolder> self(this);
  seq.OnComplete([self] {
    ButtonHolder* h = self.get();
    if (!h) return;
    // The flag is read only at the end of a cycle, so a click midway does not leave the button
    // tilted. While still enabled, wiggle() builds the next cycle as a new sequence.
    if (h->_isEnable) {
      h->wiggle();
    } else {
      h->_seq.Kill();
      h->_seq = {};
    }
  });
  _seq = seq;
}

}  // namespace UI
