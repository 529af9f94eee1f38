/*
 * Builds two canvases, the picture behind the board and the level caption in front, and runs the
 * pause between levels. The controller's completion event starts a countdown and hides the
 * caption; Update counts down, restarts the controller for the next level and shows the caption
 * again. The gameplay scene must be open before this is constructed, because the entry's
 * controller() throws until then.
 */
#include "apps/desktop/board_hud.h"

#include <string>

#include "app/game_entry.h"
#include "gameplay/game_controller.h"
#include "levels/player_pref_helper.h"
#include "levels/x_random.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"

namespace Desktop {
namespace {

constexpr float kNextLevelSeconds = 2.3f;  // the celebration's 2.6 s less 0.3 s
constexpr glm::vec2 kReference{540.0f, 960.0f};
constexpr glm::vec4 kInk{0.22f, 0.24f, 0.32f, 1.0f};

platform::Canvas* MakeCanvas(platform::Engine& engine, const char* name, int order) {
  platform::GameObject* o = engine.CreateObject(name);
  o->SetLayer("UI");
  auto* canvas = o->AddComponent<platform::Canvas>();
  canvas->SetSortingOrder(order);
  canvas->SetReferenceResolution(kReference, 0.5f);
  return canvas;
}

}  // namespace

BoardHud::BoardHud(App::GameEntry& entry) : _entry(entry) {
  platform::Engine& engine = entry.engine();
  // Sorting order -100 puts the picture behind the caption's canvas, which has order 0.
  platform::Canvas* backdrop = MakeCanvas(engine, "Backdrop", -100);
  backdrop->SetWorldCamera(platform::Camera::main());
  platform::GameObject* picture = engine.CreateObject("Background", &backdrop->gameObject());
  picture->AddComponent<platform::RectTransform>()->Stretch();
  // Drawn from XRandom, which the game's seed setting fixes, so a seeded run repeats its picture.
  const int which = Utils::XRandom::Range(1, 4);
  picture->AddComponent<platform::Image>("background_" + std::to_string(which))->SetRaycastTarget(false);

  platform::Canvas* hud = MakeCanvas(engine, "Hud", 0);
  platform::GameObject* caption = engine.CreateObject("LevelText", &hud->gameObject());
  caption->AddComponent<platform::RectTransform>()->Place({0.5f, 1.0f}, {480.0f, 80.0f}, {0.0f, -110.0f});
  auto* text = caption->AddComponent<platform::Text>("", 52);
  text->SetBold(true);
  text->SetColor(kInk);
  _caption = text;

  entry.controller().OnGameComplete.Add([this] {
    ++_completed;
    _nextLevelIn = kNextLevelSeconds;
    if (platform::Text* t = _caption.get()) t->gameObject().SetActive(false);
  });
}

// A countdown from 2.3 at 60 frames a second takes about 138 calls. The call that takes it below
// zero restarts the level; the value then stays negative, which means none is due, so the restart
// happens once.
void BoardHud::Update(float dt) {
  if (_nextLevelIn >= 0.0f) {
    _nextLevelIn -= dt;
    if (_nextLevelIn < 0.0f) {
      _entry.controller().Restart();
      if (platform::Text* t = _caption.get()) t->gameObject().SetActive(true);
    }
  }
  const int level = Data::PlayerPrefHelper::GetCurrentLevel();
  platform::Text* t = _caption.get();
  // A hidden caption keeps its old text. The restart above shows it again before this test, so a
  // new number can appear in the same call. The shown level starts at -1, so the first level is
  // written too.
  if (t && level != _shownLevel && t->gameObject().activeSelf()) {
    _shownLevel = level;
    t->SetText("LEVEL " + std::to_string(level));
  }
}

}  // namespace Desktop
