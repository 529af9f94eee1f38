/*
 * Collects a screen's parts under one inactive root and links them at the end. AddCanvas,
 * AddEventSystem and SetController record what they create, and Finish hands these records to a
 * new supporter. Call Finish last: the canvas list is copied there, so a canvas added later would
 * not reach the supporter.
 */
#include "screens/framework/screen_scene.h"

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "screens/framework/controller.h"
#include "screens/framework/controller_supporter.h"
#include "screens/framework/scene_animation.h"

namespace ZZ {

ScreenBuilder::ScreenBuilder(std::string rootName)
    : _root(platform::Engine::Current().CreateObject(std::move(rootName))) {
  _root->SetActive(false);
}

platform::Canvas* ScreenBuilder::AddCanvas(std::string name, int sortingOrder) {
  platform::GameObject* object = platform::Engine::Current().CreateObject(std::move(name), _root);
  auto* canvas = object->AddComponent<platform::Canvas>();
  canvas->SetSortingOrder(sortingOrder);
  canvas->SetReferenceResolution(kReferenceResolution);
  _canvases.push_back(canvas);
  return canvas;
}

platform::EventSystem* ScreenBuilder::AddEventSystem() {
  platform::GameObject* object = platform::Engine::Current().CreateObject("EventSystem", _root);
  _eventSystem = object->AddComponent<platform::EventSystem>();
  return _eventSystem;
}

ControllerSupporter* ScreenBuilder::Finish(SceneAnimation* animation) {
  platform::GameObject* object = platform::Engine::Current().CreateObject("ControllerSupporter", _root);
  auto* supporter = object->AddComponent<ControllerSupporter>();
  supporter->m_Controller = _controller;
  supporter->m_CanvasArray = _canvases;
  supporter->m_EventSystem = _eventSystem;
  // The controller is optional: without SetController the supporter's controller and the
  // animation's target are null.
  if (_controller) {
    _controller->Supporter = supporter;
    _controller->Animation = animation;
  }
  if (animation) animation->target = _controller;
  // Comes after all the links, because waking the root lets components run that read them.
  _root->SetActive(true);
  return supporter;
}

}  // namespace ZZ
