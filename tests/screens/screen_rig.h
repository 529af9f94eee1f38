// Probe screens for driving the scene manager frame by frame: each is a registered
// scene whose controller writes every notification it hears into one journal.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/ui/ui.h"
#include "screens/framework/controller.h"
#include "screens/framework/controller_supporter.h"
#include "screens/framework/scene_animation.h"
#include "screens/framework/scene_manager.h"
#include "screens/framework/scene_transition.h"
#include "screens/framework/screen_scene.h"

namespace screens_test {

using ZZ::Controller;
using ZZ::SceneManager;

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}
inline void Note(const std::string& line) { Journal().push_back(line); }

// Lines of the journal that start with `prefix`.
inline std::vector<std::string> JournalOf(const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& line : Journal()) {
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  }
  return out;
}

// The notifications of one screen, without the broadcasts about others.
inline std::vector<std::string> NotesOf(const std::string& name) {
  std::vector<std::string> out;
  for (const auto& line : JournalOf(name + ":")) {
    if (line.find(":Loaded(") == std::string::npos && line.find(":Activated(") == std::string::npos) {
      out.push_back(line);
    }
  }
  return out;
}

class Probe : public Controller {
 public:
  explicit Probe(std::string name) : _name(std::move(name)) {}
  std::string SceneName() const override { return _name; }
  void OnActive(ZZ::DataPtr data) override {
    lastData = data;
    Note(_name + ":OnActive");
  }
  void OnFocus(bool isFocus) override { Note(_name + (isFocus ? ":OnFocus(true)" : ":OnFocus(false)")); }
  void OnShown() override { Note(_name + ":OnShown"); }
  void OnHidden() override { Note(_name + ":OnHidden"); }
  void OnKeyBack() override { Note(_name + ":OnKeyBack"); }
  void OnAnySceneLoaded(Controller* c) override { Note(_name + ":Loaded(" + c->SceneName() + ")"); }
  void OnAnySceneActivated(Controller* c) override { Note(_name + ":Activated(" + c->SceneName() + ")"); }

  ZZ::DataPtr lastData;

 private:
  std::string _name;
};

// An animation that notes when it is asked for what, and ends at once.
class NotingAnimation : public ZZ::SceneAnimation {
 public:
  void HideBeforeShowing() override { note("HideBeforeShowing"); }
  void Show(bool hasAnimation) override {
    note(hasAnimation ? "Show(true)" : "Show(false)");
    OnShown();
  }
  void Hide(bool hasAnimation) override {
    note(hasAnimation ? "Hide(true)" : "Hide(false)");
    OnHidden();
  }

 private:
  void note(const std::string& what) {
    Note("anim:" + what + "@" + std::to_string(platform::Time::frameCount()));
  }
};

enum class Anim { None, Noting };

struct ProbeOptions {
  std::vector<int> canvasOrders{5, 1};  // sorting orders the scene's canvases start with
  bool eventSystem = true;
  bool centreButton = false;  // a 300 x 200 button at the screen's centre, first canvas
  Anim anim = Anim::None;
};

inline void RegisterProbe(const std::string& name, ProbeOptions options = {}) {
  platform::SceneManager::Register(name, [name, options](const platform::Scene&) {
    ZZ::ScreenBuilder screen(name);
    for (std::size_t i = 0; i < options.canvasOrders.size(); ++i) {
      platform::Canvas* canvas = screen.AddCanvas("Canvas" + std::to_string(i), options.canvasOrders[i]);
      if (i == 0 && options.centreButton) {
        platform::GameObject* button = platform::Engine::Current().CreateObject("Button", &canvas->gameObject());
        button->AddComponent<platform::RectTransform>()->Place(glm::vec2(0.5f), glm::vec2(300.0f, 200.0f));
        button->AddComponent<platform::Image>();
        button->AddComponent<platform::Button>()->onClick += [name] { Note(name + ":click"); };
      }
    }
    if (options.eventSystem) screen.AddEventSystem();
    screen.SetController<Probe>(name);
    ZZ::SceneAnimation* animation = nullptr;
    if (options.anim == Anim::Noting) {
      animation = screen.root()->AddComponent<NotingAnimation>();
    }
    screen.Finish(animation);
  });
}

inline Probe* ProbeOf(const std::string& name) { return dynamic_cast<Probe*>(SceneManager::Registered(name)); }

inline platform::GameObject* RootOf(Controller* c) {
  platform::GameObject* o = &c->gameObject();
  while (o->parent()) o = o->parent();
  return o;
}

inline std::vector<std::string> StackNames() {
  std::vector<std::string> out;
  for (Controller* c : SceneManager::Stack()) out.push_back(c->SceneName());
  return out;
}

// A fresh engine on a portrait phone, with the game's fade and animation times.
class ScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Screen::SetSize(1080, 1920);
    Journal().clear();
    SceneManager::SetSceneFadeTime(0.25f);
    SceneManager::SetSceneAnimationTime(0.25f);
    RegisterProbe("Main");
    RegisterProbe("Other");
    RegisterProbe("Pop");
    RegisterProbe("View");
    RegisterProbe("Full");
  }
  void TearDown() override { platform::Screen::Reset(); }

  // Opens `name` with a clear-all command and runs until its shown notification.
  void OpenScene(const std::string& name, bool clearAll = true) {
    SceneManager::Scene(name, clearAll);
    ASSERT_TRUE(engine.RunUntil([&] { return Shown(name); }, 200)) << name << " never shown";
    Journal().clear();
  }
  static bool Shown(const std::string& name) {
    return std::find(Journal().begin(), Journal().end(), name + ":OnShown") != Journal().end();
  }
  // Runs until the overlay is down and nothing is pending.
  void Settle() {
    engine.RunUntil([] { return !SceneManager::ActiveShield(); }, 200);
    engine.Run(6);
  }
  void Tap(glm::vec2 p) {
    platform::Input::Feed().TouchBegin(0, p);
    platform::Input::Feed().TouchEnd(0, p, 1);
    engine.Run(3);
  }

  platform::Engine engine;
};

}  // namespace screens_test
