#include "app/game_scenes.h"

#include "app/constants.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "gameplay/hud_pieces.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "screens/framework/framework_templates.h"
#include "screens/framework/scene_transition.h"
#include "screens/gameplay_scene.h"
#include "screens/popup_scenes.h"

namespace App {

Entrances::SuperData StartupData() {
  namespace Sound = C::AudioIds::Sound;
  Entrances::SuperData data;
  data.AudioData.Audios = AudioPlayer::LoadCatalogue({Sound::ButtonClick, Sound::CubeFlipFinish, Sound::LevelFinish});
  // Quick swipes overlap their flips; the throttle keeps a burst of them in check.
  data.AudioData.RegularAudioIds = {Sound::CubeFlipFinish};
  return data;
}

namespace {

// Over the fade overlay's black: the backdrop picture at the overlay's own opacity, so
// the fade from the start-up scene to the board passes through the backdrop, never
// through black.
class FadeBackdrop : public platform::Component {
 public:
  FadeBackdrop(ZZ::SceneTransitionEventTrigger* trigger, platform::Image* picture)
      : _trigger(trigger), _picture(picture) {}
  void Update() override {
    if (_trigger && _picture) _picture->SetColor({1.0f, 1.0f, 1.0f, _trigger->alpha});
  }

 private:
  ZZ::SceneTransitionEventTrigger* _trigger;  // on the same object
  platform::Image* _picture;                  // a child of it
};

platform::GameObject* MakeSceneTransition(platform::GameObject* parent) {
  namespace Hud = Gameplay::Hud;
  platform::GameObject* root = ZZ::MakeSceneTransition(parent);
  platform::RectTransform* rect = platform::Engine::Current().CreateObject("Backdrop", root)
                                      ->AddComponent<platform::RectTransform>();
  rect->Stretch();
  auto* picture = rect->gameObject().AddComponent<platform::Image>(Scenes::GameplayScene::BackgroundSprites().front(),
                                                                   glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
  picture->SetRaycastTarget(false);
  root->AddComponent<FadeBackdrop>(root->GetComponent<ZZ::SceneTransitionEventTrigger>(), picture);
  return root;
}

}  // namespace

// What the start-up scene shows while the services come up: the game's backdrop and its
// name, so the first frames are the game's own and not black.
void BuildSplash() {
  namespace Hud = Gameplay::Hud;
  platform::GameObject* canvas = platform::Engine::Current().CreateObject("Splash");
  Hud::AddCanvas(*canvas, 0);
  Hud::AddImage(*Hud::Fill("Backdrop", canvas), Scenes::GameplayScene::BackgroundSprites().front(), false);
  Hud::AddText(*Hud::Place("Title", canvas, {0.5f, 0.56f}, {480.0f, 110.0f}), "TESSARY", 72, Hud::kInk);
}

void RegisterGameScenes() {
  if (!platform::Templates::Has(ZZ::kSceneTransitionTemplate)) {
    platform::Templates::Register(ZZ::kSceneTransitionTemplate, MakeSceneTransition);
  }
  if (!platform::SceneManager::IsRegistered(C::Scenes::Entrance)) {
    platform::SceneManager::Register(C::Scenes::Entrance, [](const platform::Scene&) {
      platform::GameObject* object = platform::Engine::Current().CreateObject("DebugBuild");
      object->AddComponent<Entrances::DebugBuild>(StartupData());
      BuildSplash();
    });
  }
  Scenes::RegisterGameplayScene();
  Scenes::RegisterPopupScenes();
}

}  // namespace App
