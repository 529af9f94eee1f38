/*
 * Drives the cycle shared by both end panels: show fades in, onShown starts the prompt and hooks
 * the button, hide fades out, and then reset and finished run. The steps are chained through tween
 * and button callbacks, which hold an ObjectRef and check it before they touch the panel.
 */
#include "gameplay/end_panels.h"

#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "ui/x_button.h"
#include "ui/x_text.h"

namespace Gameplay {

namespace Tweens = platform::Tweens;

EndPanel::EndPanel(Parts parts) : _canvasGroup(parts.canvasGroup), _button(parts.button), _textTap(parts.textTap) {}

namespace {

platform::Tween FadeText(UI::XText& text, float alpha, float seconds) {
  platform::Text* t = text.Text();
  return t ? Tweens::Fade(*t, alpha, seconds) : platform::Tween{};
}

}  // namespace

void EndPanel::reset() {
  if (platform::CanvasGroup* group = _canvasGroup.get()) {
    group->SetAlpha(0.0f);
    group->gameObject().SetActive(false);
  }
  if (_pulse.IsValid()) {
    _pulse.Kill();
    // The pulse may be killed at any alpha, so the prompt is brought back to 0.3, the value each
    // pulse ends on.
    if (UI::XText* text = _textTap.get()) FadeText(*text, 0.3f, 0.3f);
  }
}

void EndPanel::show() {
  platform::CanvasGroup* group = _canvasGroup.get();
  if (!group) return;
  group->gameObject().SetActive(true);
  platform::ObjectRef<EndPanel> self(this);
  Tweens::Fade(*group, 1.0f, 0.5f).OnComplete([self] {
    if (EndPanel* panel = self.get()) panel->onShown();
  });
}

void EndPanel::onShown() {
  if (UI::XText* text = _textTap.get()) {
    platform::Sequence pulse = Tweens::NewSequence();
    pulse.Append(FadeText(*text, 0.8f, 0.5f))
        .AppendInterval(0.2f)
        .Append(FadeText(*text, 0.3f, 0.5f))
        .AppendInterval(0.2f);
    // One pulse takes 0.5 + 0.2 + 0.5 + 0.2 = 1.4 s, and -1 repeats it until reset kills it.
    pulse.SetLoops(-1, platform::LoopType::Restart);
    pulse.SetTarget(text->gameObject());
    _pulse = pulse;
  }
  if (UI::XButton* button = _button.get()) {
    platform::ObjectRef<EndPanel> self(this);
    button->OnClicked += [self](UI::XButton&) {
      if (EndPanel* panel = self.get()) panel->hide();
    };
  }
}

void EndPanel::hide() {
  if (UI::XButton* button = _button.get()) button->RemoveAllListeners();
  platform::CanvasGroup* group = _canvasGroup.get();
  platform::ObjectRef<EndPanel> self(this);
  auto done = [self] {
    EndPanel* panel = self.get();
    if (!panel) return;
    // reset comes before the callback, so a callback that shows the panel again is not undone by
    // it.
    panel->reset();
    panel->finished();
  };
  if (!group) {
    // Without a canvas group there is no fade to wait for, so the callback runs at once.
    done();
    return;
  }
  Tweens::Fade(*group, 0.0f, 0.3f).OnComplete(done);
}

std::string GameComplete::CompletedText(int level) { return "LEVEL " + std::to_string(level) + " COMPLETED!!"; }

void GameComplete::Show(int level) {
  if (platform::CanvasGroup* group = CanvasGroup()) group->gameObject().SetActive(true);
  if (UI::XText* text = _textComplete.get()) text->SetValue(CompletedText(level));
  show();
}

void GameComplete::finished() {
  if (OnNextLevel) OnNextLevel();
}

void GameOver::finished() {
  if (OnReplay) OnReplay();
}

}  // namespace Gameplay
