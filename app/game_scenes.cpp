#include "app/game_scenes.h"

#include "app/constants.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "gameplay/hud_pieces.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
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
