/*
 * Builds the tutorial overlay and the two end panels as object trees under a caller's canvas, and
 * registers the template for the hand's trail. The Make functions share one pattern: a root
 * filling the canvas, a transparent, inactive child carrying the CanvasGroup, the visible pieces
 * under that child, and last the component on the root, given pointers to the pieces it needs.
 * Because the component sits outside the hidden child, its own object is left active while the
 * child waits to be switched on.
 */
#include "gameplay/templates_hud.h"

#include "gameplay/end_panels.h"
#include "gameplay/hud_pieces.h"
#include "gameplay/tutorial.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "ui/x_button.h"
#include "ui/x_text.h"

namespace Gameplay {

using platform::GameObject;
using namespace Hud;

namespace {

constexpr glm::vec2 kCentre{0.5f, 0.5f};

GameObject* MakeTrail(GameObject* parent) {
  // Pivot on its right edge: it streams out behind the hand as the hand moves on.
  platform::RectTransform* rect = Place(HudTemplates::TutorialTrail, parent, kCentre, {220.0f, 28.0f});
  rect->SetPivot({1.0f, 0.5f});
  AddImage(*rect, HudTemplates::TrailSprite, false, {1.0f, 1.0f, 1.0f, 0.6f});
  return &rect->gameObject();
}

// An inactive, transparent panel root filling the canvas.
platform::CanvasGroup* PanelRoot(GameObject* holder) {
  platform::RectTransform* panel = Fill("Panel", holder);
  AddImage(*panel, "", true, kDim);  // a plain dimmed rectangle
  auto* group = panel->gameObject().AddComponent<platform::CanvasGroup>();
  // Alpha 0 and the inactive state hide the panel separately: opening it takes both activating the
  // object and raising the alpha.
  group->SetAlpha(0.0f);
  panel->gameObject().SetActive(false);
  return group;
}

}  // namespace

void RegisterHudTemplates() {
  // The test makes a repeat call do nothing, so MakeTutorial can call this for each overlay it
  // builds.
  if (!platform::Templates::Has(HudTemplates::TutorialTrail)) {
    platform::Templates::Register(HudTemplates::TutorialTrail, MakeTrail);
  }
}

Tutorial* MakeTutorial(GameObject* canvas) {
  RegisterHudTemplates();
  platform::RectTransform* root = Fill("Tutorial", canvas);
  platform::RectTransform* overlay = Fill("Overlay", &root->gameObject());
  auto* group = overlay->gameObject().AddComponent<platform::CanvasGroup>();
  group->SetAlpha(0.0f);
  // Tutorial itself changes just the group's alpha and the active state, so these two settings
  // stay as made here.
  group->SetBlocksRaycasts(false);
  group->SetInteractable(false);

  // Below the board, where a thumb rests.
  platform::RectTransform* textRect = Place("TextStep", &overlay->gameObject(), {0.5f, 0.2f}, {480.0f, 60.0f});
  UI::XText* text = AddText(*textRect, HudTemplates::SwipeHint, 30, kInk);
  // The track is 2 * 185 = 370 units wide. The hand starts at x = -185, its left end, and
  // Tutorial::playHand moves it to +185. The hand must be a direct child of the track, since
  // Tutorial::SetDirection turns the hand's parent.
  platform::RectTransform* track = Place("HandTrack", &overlay->gameObject(), {0.5f, 0.42f}, {2 * Tutorial::HandReach, 120.0f});
  platform::RectTransform* handRect = Place("Hand", &track->gameObject(), kCentre, {96.0f, 96.0f}, {-Tutorial::HandReach, 0.0f});
  platform::Image* hand = AddImage(*handRect, HudTemplates::HandSprite, false);
  overlay->gameObject().SetActive(false);

  Tutorial::Parts parts;
  parts.canvasGroup = group;
  parts.textStep = text;
  parts.hand = hand;
  parts.trail = platform::Template{HudTemplates::TutorialTrail};
  return root->gameObject().AddComponent<Tutorial>(parts);
}

GameComplete* MakeGameComplete(GameObject* canvas) {
  platform::RectTransform* root = Fill("GameComplete", canvas);
  platform::CanvasGroup* group = PanelRoot(&root->gameObject());
  GameObject* panel = &group->gameObject();
  // Starts with the text for 1. The label goes to GameComplete as a separate argument because
  // EndPanel::Parts holds just what both panels have.
  UI::XText* complete = AddText(*Place("TextComplete", panel, {0.5f, 0.62f}, {500.0f, 80.0f}),
                                GameComplete::CompletedText(1), 44, kWhite);
  UI::XButton* next = AddButton(*Place("NextButton", panel, {0.5f, 0.45f}, {220.0f, 96.0f}), "button_pill", "NEXT");
  UI::XText* tap = AddText(*Place("TextTap", panel, {0.5f, 0.33f}, {480.0f, 50.0f}), "TAP TO CONTINUE", 28, kWhite, false);
  EndPanel::Parts parts{group, next, tap};
  return root->gameObject().AddComponent<GameComplete>(parts, complete);
}

GameOver* MakeGameOver(GameObject* canvas) {
  platform::RectTransform* root = Fill("GameOver", canvas);
  platform::CanvasGroup* group = PanelRoot(&root->gameObject());
  GameObject* panel = &group->gameObject();
  // This panel has no headline, so the shared parts are all that GameOver is given.
  UI::XButton* replay =
      AddButton(*Place("ReplayButton", panel, {0.5f, 0.5f}, {220.0f, 96.0f}), "button_pill", "REPLAY");
  UI::XText* tap = AddText(*Place("TextTap", panel, {0.5f, 0.38f}, {480.0f, 50.0f}), "TAP TO REPLAY", 28, kWhite, false);
  EndPanel::Parts parts{group, replay, tap};
  return root->gameObject().AddComponent<GameOver>(parts);
}

}  // namespace Gameplay
