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

// The fade overlay shows the backdrop picture, at the overlay's own opacity, in place of
// its black: the fade from the start-up scene to the board passes through the backdrop,
// never through black. It runs after the frame's clips and tweens, which set the
// overlay's black last.
class FadeBackdrop : public platform::Component {
 public:
  FadeBackdrop(ZZ::SceneTransitionEventTrigger* trigger, platform::Image* picture)
      : _trigger(trigger), _picture(picture) {}
  void Awake() override {
    _system = gameObject().engine().AddSystem(platform::FrameStep::Layout, [this] { apply(); });
  }
  void OnDestroy() override { gameObject().engine().RemoveSystem(_system); }

 private:
  void apply() {
    if (!_trigger || !_picture) return;
    _picture->SetColor({1.0f, 1.0f, 1.0f, _trigger->alpha});
    if (platform::Image* black = _trigger->image) black->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
  }

  ZZ::SceneTransitionEventTrigger* _trigger;  // on the same object
  platform::Image* _picture;                  // a child of it
  int _system = -1;
};

platform::GameObject* MakeSceneTransition(platform::GameObject* parent) {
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
