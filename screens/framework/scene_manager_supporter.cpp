/*
 * Keeps one audio listener as a named child and passes Escape on to the top controller. Awake sets
 * up the listener and Update polls the key. No pointer is stored: the child is looked up by name
 * on each call, and the top controller is fetched when the key goes down.
 */
#include "screens/framework/scene_manager_supporter.h"

#include "platform/audio/audio_listener.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "screens/framework/controller.h"
#include "screens/framework/scene_manager.h"

namespace ZZ {

namespace {
constexpr char kListenerName[] = "AudioListener";
}

void SceneManagerSupporter::Awake() {
  AddAudioListener();
  platform::Engine::Current().DontDestroyOnLoad(&gameObject());
}

void SceneManagerSupporter::Update() { UpdateInput(); }

bool SceneManagerSupporter::HasAudioListener() const {
  platform::GameObject* child = gameObject().FindChild(kListenerName);
  return child && child->GetComponent<platform::AudioListener>();
}

void SceneManagerSupporter::AddAudioListener() {
  if (HasAudioListener()) return;
  platform::GameObject* child = platform::Engine::Current().CreateObject(kListenerName, &gameObject());
  child->AddComponent<platform::AudioListener>();
}

void SceneManagerSupporter::RemoveAudioListener() {
  if (platform::GameObject* child = gameObject().FindChild(kListenerName)) {
    platform::Engine::Current().DestroyImmediate(child);
  }
}

void SceneManagerSupporter::UpdateInput() {
  // A press made while the shield is up is dropped, not queued, so it does not close a screen once
  // the fade ends.
  if (!platform::Input::GetKeyDown(platform::Key::Escape) || SceneManager::ActiveShield()) return;
  if (Controller* top = SceneManager::Top()) top->OnKeyBack();
}

}  // namespace ZZ
