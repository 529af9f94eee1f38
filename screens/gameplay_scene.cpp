/*
 * Builds the gameplay screen in code and registers the builder under the controller's scene name.
 * The rig comes first, because its cameras and game controller are handed to the canvases, the
 * hint helpers and the layout. The HUD pieces are then made and stored in GameplayController's
 * fields, and their rectangles are gathered for GameplayLayout. The offsets given here are only
 * starting places: the layout moves and sizes those pieces once it sees the screen, and again when
 * the screen changes. Several pieces are found by object name, so the names here are part of the
 * wiring.
 */
#include "screens/gameplay_scene.h"

#include "gameplay/end_panels.h"
#include "gameplay/game_controller.h"
#include "gameplay/gameplay_rig.h"
#include "gameplay/hint_controller.h"
#include "gameplay/hint_driver.h"
#include "gameplay/hud_pieces.h"
#include "gameplay/templates_hud.h"
#include "gameplay/tutorial.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "screens/framework/screen_scene.h"
#include "screens/gameplay_controller.h"
#include "screens/gameplay_layout.h"
#include "ui/button_holder.h"
#include "ui/x_button.h"
#include "ui/x_text.h"

namespace Scenes {

namespace Hud = Gameplay::Hud;
using platform::GameObject;

// The list is made on the first call and kept for the rest of the run, so the returned reference
// stays valid. It must hold at least one name, as the scene builder takes front() for the first
// picture.
const std::vector<std::string>& GameplayScene::BackgroundSprites() {
  static const std::vector<std::string> sprites = {"background_1", "background_2", "background_3"};
  return sprites;
}

namespace {

// Anchors are fractions of the parent with y upwards, so offsets from the top ones are negative to
// move down into the screen.
constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kTopRight{1.0f, 1.0f};
constexpr glm::vec2 kBottom{0.5f, 0.0f};
// This matches the smallest side LayOutHud gives a button. The layout enlarges it where 88 units
// would be under 48 CSS pixels: at 0.5 CSS pixels a unit the side becomes 96.
constexpr glm::vec2 kRoundButton{88.0f, 88.0f};

// Both canvases go through here and so share one reference resolution; only their name and drawing
// order differ.
platform::Canvas* AddScaledCanvas(ZZ::ScreenBuilder& screen, const char* name, int order) {
  platform::Canvas* canvas = screen.AddCanvas(name, order);
  canvas->gameObject().SetLayer("UI");
  canvas->SetReferenceResolution(Hud::kHudReference, 0.5f);
  return canvas;
}

// A round button with an icon on it.
UI::XButton* IconButton(const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 offset, const char* icon) {
  // The icon is anchored to the button's centre, so it stays centred when the layout moves or
  // enlarges the button.
  platform::RectTransform* rect = Hud::Place(name, parent, anchor, kRoundButton, offset);
  UI::XButton* button = Hud::AddButton(*rect, "button_round");
  Hud::AddImage(*Hud::Place("Icon", &rect->gameObject(), {0.5f, 0.5f}, {52.0f, 52.0f}), icon, false, Hud::kInk);
  return button;
}

// The skip button between its two places: parked below the bottom edge, offered above it.
UI::ButtonHolder* SkipHolder(GameObject* parent) {
  // SkipHidden and SkipShown are small markers for the two places. GameplayLayout moves them along
  // with the button, and picks the button's place by asking the holder whether it is enabled. The
  // three child names are looked up again in BuildGameplayScene.
  platform::RectTransform* holder = Hud::Fill("SkipHolder", parent);
  GameObject* h = &holder->gameObject();
  platform::RectTransform* hidden = Hud::Place("SkipHidden", h, kBottom, {10.0f, 10.0f}, {0.0f, -110.0f});
  platform::RectTransform* shown = Hud::Place("SkipShown", h, kBottom, {10.0f, 10.0f}, {0.0f, 120.0f});
  // Starts at the hidden marker's offset, so the button is parked until it is offered.
  platform::RectTransform* rect = Hud::Place("SkipButton", h, kBottom, {260.0f, 92.0f}, {0.0f, -110.0f});
  UI::XButton* button = Hud::AddButton(*rect, "button_pill");
  Hud::AddImage(*Hud::Place("Icon", &rect->gameObject(), {0.0f, 0.5f}, {56.0f, 56.0f}, {52.0f, 0.0f}), "icon_video",
                false, Hud::kInk);
  platform::RectTransform* label = Hud::Place("Label", &rect->gameObject(), {0.5f, 0.5f}, {150.0f, 60.0f}, {28.0f, 0.0f});
  Hud::AddText(*label, "SKIP", 34, Hud::kInk);
  return h->AddComponent<UI::ButtonHolder>(UI::ButtonHolder::Parts{button, hidden, shown});
}

// Order matters here: the layout's parts can be collected only after the HUD pieces exist, and
// Finish comes last, when the controller's fields are filled.
void BuildGameplayScene(const platform::Scene&) {
  ZZ::ScreenBuilder screen(GameplayController::kSceneName);
  Gameplay::GameplayRig rig = Gameplay::MakeGameplayRig(screen.root());

  platform::Canvas* back = AddScaledCanvas(screen, "BackgroundCanvas", GameplayScene::kBackgroundOrder);
  back->SetWorldCamera(rig.Board.Camera);  // drawn as the board camera's backdrop
  // Fills the whole window at every size: the canvas is the screen.
  platform::Image* background = Hud::AddImage(*Hud::Fill("Background", &back->gameObject()),
                                              GameplayScene::BackgroundSprites().front(), false);

  platform::Canvas* hud = AddScaledCanvas(screen, "Canvas", 0);
  GameObject* h = &hud->gameObject();
  auto* controller = screen.SetController<GameplayController>();
  controller->GameController = rig.Controller;
  // The font size equals the layout's upright caption size; on a wide screen the layout lowers it
  // to 36.
  controller->LevelText = Hud::AddText(*Hud::Place("LevelText", h, kTop, {300.0f, 70.0f}, {0.0f, -72.0f}), "LEVEL 1",
                                       44, Hud::kInk);
  controller->RestartBtn = IconButton("RestartButton", h, kTopLeft, {64.0f, -72.0f}, "icon_restart");
  // 100 units below restart leaves a gap of 12 between two 88-unit buttons. The layout puts undo
  // beside restart instead when four buttons fit in a row: with margins of 20 and gaps of 12 that
  // takes a width of 428.
  controller->UndoBtn = IconButton("UndoButton", h, kTopLeft, {64.0f, -172.0f}, "icon_undo");
  controller->SettingsBtn = IconButton("SettingsButton", h, kTopRight, {-64.0f, -72.0f}, "icon_settings");
  controller->RollsText = Hud::AddText(*Hud::Place("RollsText", h, kTop, {400.0f, 40.0f}, {0.0f, -122.0f}),
                                       "ROLLS 0", 26, Hud::kInk);
  // Beside settings (the layout places it).
  controller->HintBtn = Hud::AddButton(*Hud::Place("HintButton", h, kTopRight, kRoundButton, {-164.0f, -72.0f}),
                                       "button_round", "?", 48);
  controller->SkipBt = SkipHolder(h);
  controller->Tutorial = Gameplay::MakeTutorial(h);
  controller->GameComplete = Gameplay::MakeGameComplete(h);
  controller->GameOver = Gameplay::MakeGameOver(h);
  // The hint helpers hang from the screen's root rather than the HUD canvas, and share one object.
  GameObject* hint = platform::Engine::Current().CreateObject("Hint", screen.root());
  auto* driver = hint->AddComponent<Gameplay::HintDriver>();
  driver->GameController = rig.Controller;
  driver->HintController = hint->AddComponent<Gameplay::HintController>();
  driver->BadgeCamera = rig.Board.BadgeCamera;
  driver->BoardCamera = rig.Board.Camera;
  controller->Hint = driver;
  // The controller gets both the image and the names, so it can change the picture that was set
  // from the first name above.
  controller->_background = background;
  controller->_backgroundSprites = GameplayScene::BackgroundSprites();

  // Passes null through, so a child that is not found becomes an empty part, which the layout
  // skips when placing.
  const auto rectOf = [](GameObject* o) { return o ? o->GetComponent<platform::RectTransform>() : nullptr; };
  GameObject* tutorial = &controller->Tutorial->gameObject();
  GameplayLayout::Parts layout;
  layout.canvas = hud;
  layout.levelText = rectOf(&controller->LevelText->gameObject());
  layout.restart = rectOf(&controller->RestartBtn->gameObject());
  layout.settings = rectOf(&controller->SettingsBtn->gameObject());
  // The name must match the one given to IconButton above; otherwise the layout leaves the button
  // at its starting offset without complaint.
  layout.undo = rectOf(h->FindChild("UndoButton"));  // beside restart, where the HUD has one
  layout.counter = rectOf(&controller->RollsText->gameObject());
  layout.hint = rectOf(&controller->HintBtn->gameObject());
  layout.skip = controller->SkipBt;
  GameObject* skip = &controller->SkipBt->gameObject();
  layout.skipButton = rectOf(skip->FindChild("SkipButton"));
  layout.skipShown = rectOf(skip->FindChild("SkipShown"));
  layout.skipHidden = rectOf(skip->FindChild("SkipHidden"));
  // These two paths depend on the object tree that MakeTutorial builds. The text is placed with
  // the HUD, while the track is moved by the layout to follow the block.
  layout.tutorialText = rectOf(tutorial->FindByPath("Overlay/TextStep"));
  layout.handTrack = rectOf(tutorial->FindByPath("Overlay/HandTrack"));
  layout.camera = rig.Board.Camera;
  layout.controller = rig.Controller;
  // Added once the parts are complete, since the constructor takes them as they are. Its Awake
  // also records the camera's local position as home, so the rig must have placed the camera by
  // then.
  h->AddComponent<GameplayLayout>(layout);

  screen.AddEventSystem();
  screen.Finish();
}

}  // namespace

// The check keeps an earlier registration under this name instead of registering again.
void RegisterGameplayScene() {
  if (!platform::SceneManager::IsRegistered(GameplayController::kSceneName)) {
    platform::SceneManager::Register(GameplayController::kSceneName, BuildGameplayScene);
  }
}

}  // namespace Scenes
