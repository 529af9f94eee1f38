// The game's screens as a stack of engine scenes. Every screen is a scene of its own
// holding one Controller and one ControllerSupporter. The manager loads a screen on
// demand (replacing everything, or beside what is loaded), keeps the stack of open
// screens, executes one pending command per screen when that screen's controller
// registers, and drives the persistent fade and shield overlay (SceneTransition).
//
// A hidden screen is not unloaded: its scene stays loaded and its root object is
// deactivated, and reopening it reactivates it without a load. Only a clear-all
// command unloads everything.
//
// The state belongs to the current engine and is made on first use there: the
// "SceneTransition" overlay and the "SceneManagerSupporter" object, both surviving
// scene changes. Everything runs on the main loop.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/event.h"
#include "screens/framework/scene_data.h"

namespace platform {
class Camera;
}

namespace ZZ {

class Controller;
class SceneTransition;
class SceneManagerSupporter;

class SceneManager {
 public:
  SceneManager() = delete;

  // Raised at the end of every shown notification the manager hands out for popups,
  // views and overlays (full scenes are shown by the fade-in).
  static platform::Event<Controller*>& OnSceneOpen();

  // A full scene with a fade; the name gets the scene prefix.
  static void Scene(const std::string& sceneName, bool clearAll = false, DataPtr data = nullptr);
  // A full scene with a fade; the name is taken as it is. Naming the current scene
  // (without clear-all) only closes what is stacked above it.
  static void LoadScene(const std::string& sceneName, bool clearAll, DataPtr data = nullptr);
  // Reloads the current full scene with clear-all; nothing when there is none.
  static void Reset(DataPtr data = nullptr);
  // A dialog with shields above the stack, at depth 10 x stack count + 60.
  static void Popup(const std::string& sceneName, bool hasAnimation = true, DataPtr data = nullptr);
  // A view above the stack, at depth 10 x stack count.
  static void View(const std::string& sceneName, bool fullScreen = false, bool hasAnimation = true,
                   DataPtr data = nullptr);
  // Hides the top screen; nothing on an empty stack.
  static void Close(bool hasAnimation = true);
  // Hides every screen above the bottom one.
  static void BackToScene(bool hasAnimation = true);
  // Requests the loading overlay on or off; its controller, or null until it has loaded.
  static Controller* Loading(bool active);
  static void Tab(bool active);
  // The focused screen, or null.
  static Controller* Top();
  // Pops every stacked screen and hides it at once.
  static void HideAll();
  // The overlay is up or the loading overlay is requested: Back is ignored meanwhile.
  static bool ActiveShield();

  // The one audio listener of the game sits on the support object.
  static void AddAudioListener();
  static void RemoveAudioListener();

  // Names that never receive the scene prefix.
  static void SetIgnorePrefixScenes(const std::vector<std::string>& sceneNames);

  // Settings.
  static glm::vec4 ShieldColor();  // colour of popup shields
  static void SetShieldColor(const glm::vec4& color);
  static float SceneAnimationTime();  // seconds, screen show and hide animations
  static void SetSceneAnimationTime(float seconds);
  static float SceneFadeTime();  // seconds, each half of a scene fade
  static void SetSceneFadeTime(float seconds);
  static const std::optional<std::string>& ScenePrefix();
  static void SetScenePrefix(std::optional<std::string> prefix);
  // Register the fixed overlays (loaded at once, minimum depth 99 and 50).
  static void SetLoadingSceneName(const std::string& sceneName);
  static void SetTabSceneName(const std::string& sceneName);
  // Render camera given to every executed screen's canvases; null leaves them alone.
  static void SetCameraUI(platform::Camera* camera);

  static const std::string& CurrentSceneName();
  static glm::vec3 ScenePosition() { return glm::vec3(0.0f); }
  static glm::vec3 PopupPosition() { return glm::vec3(0.0f); }
  static glm::vec3 ViewPosition() { return glm::vec3(0.0f); }
  static glm::vec3 LoadingPosition() { return glm::vec3(0.0f); }
  static glm::vec3 TabPosition() { return glm::vec3(0.0f); }

  // Called back by the screens' supporters, controllers and animations and by the overlay.
  static void OnLoaded(Controller* controller);
  static void OnShown(Controller* controller);
  static void OnHidden(Controller* controller);
  static void OnFadedOut(const std::string& sceneName, bool clearAll);
  static void OnFadedIn(const std::string& sceneName);

  // Read-outs for diagnostics and tests.
  static SceneTransition* Transition();  // null when the overlay is gone
  static SceneManagerSupporter* Supporter();
  static std::vector<Controller*> Stack();  // bottom first
  static Controller* Registered(const std::string& sceneName);
  static std::optional<SceneData> PendingCommand(const std::string& sceneName);
  static Controller* CurrentSceneController();
};

}  // namespace ZZ
