#include "app/game_scenes.h"

#include "app/constants.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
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

void RegisterGameScenes() {
  if (!platform::SceneManager::IsRegistered(C::Scenes::Entrance)) {
    platform::SceneManager::Register(C::Scenes::Entrance, [](const platform::Scene&) {
      platform::GameObject* object = platform::Engine::Current().CreateObject("DebugBuild");
      object->AddComponent<Entrances::DebugBuild>(StartupData());
    });
  }
  Scenes::RegisterGameplayScene();
  Scenes::RegisterPopupScenes();
}

}  // namespace App
