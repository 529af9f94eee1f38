// Assembling a screen's scene in a scene builder. The root is made inactive, so no
// component wakes while the screen is still incomplete; Finish links the controller,
// its supporter, canvases, event system and animation, and wakes the root. The
// supporter sits on the root's last child, so it wakes after everything else and then
// announces the controller to the scene manager.
//
//   ZZ::ScreenBuilder screen("Settings");
//   platform::Canvas* canvas = screen.AddCanvas("Canvas");
//   ... widgets under canvas->gameObject() ...
//   auto* settings = screen.SetController<Settings>();
//   screen.Finish(animation);
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"

namespace platform {
class Canvas;
class EventSystem;
}  // namespace platform

namespace ZZ {

class Controller;
class ControllerSupporter;
class SceneAnimation;

// Screens are laid out for a phone held upright: canvases scale from this size.
inline constexpr glm::vec2 kReferenceResolution{1080.0f, 1920.0f};

class ScreenBuilder {
 public:
  explicit ScreenBuilder(std::string rootName);

  platform::GameObject* root() const { return _root; }
  // A full-screen canvas under the root, scaled from kReferenceResolution; it joins
  // the screen's canvas list.
  platform::Canvas* AddCanvas(std::string name, int sortingOrder = 0);
  // The scene's own UI input dispatcher.
  platform::EventSystem* AddEventSystem();

  template <typename C, typename... Args>
  C* SetController(Args&&... args) {
    C* controller = _root->AddComponent<C>(std::forward<Args>(args)...);
    _controller = controller;
    return controller;
  }

  // Wakes the screen; returns its supporter.
  ControllerSupporter* Finish(SceneAnimation* animation = nullptr);

 private:
  platform::GameObject* _root;
  std::vector<platform::Canvas*> _canvases;
  platform::EventSystem* _eventSystem = nullptr;
  Controller* _controller = nullptr;
};

}  // namespace ZZ
