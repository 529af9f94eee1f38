// Drives the scene manager with random command sequences, Back presses, taps and frames
// of random length: full scenes with and without clear-all, popups, views and
// full-screen views (animated or not), closes, back-to-scene, resets and the loading
// overlay switched on and off. The screens are probes with the framework's real
// animations, plus the game's message popup and loading overlay.
//
// Commands keep the callers' side of the manager's contract: no popup or view for a
// screen that is already on the stack, no plain scene command naming a stacked screen
// other than the current scene. Within that, after every step:
//   - every stack entry is a live, registered screen, none twice, no fixed overlay;
//   - Top() is the last entry;
//   - an executed plain scene is the whole stack, any other stacked screen its top;
//   - no notification reaches a destroyed screen (probes note their destruction;
//     ASan catches freed ones), Back reaches only the top and only with no overlay up.
// The first byte picks the caller. An impatient one issues commands at any moment,
// also while a transition runs. A patient one, like the game's own screens behind the
// overlay's shield, waits for the overlay to go down before each stack command; for it
// also, once nothing is pending and two seconds passed untouched, the overlay is down,
// the top screen is active and focused and every screen below it is unfocused.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "quiet_log.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/ui/ui.h"
#include "screens/framework/controller.h"
#include "screens/framework/controller_supporter.h"
#include "screens/framework/popup_animation.h"
#include "screens/framework/scene_animation.h"
#include "screens/framework/scene_manager.h"
#include "screens/framework/scene_transition.h"
#include "screens/framework/screen_scene.h"
#include "screens/message_box.h"
#include "screens/popup_scenes.h"

namespace {

using ZZ::Controller;
using ZZ::SceneManager;
using ZZ::SceneType;

void Check(bool promise) {
  if (!promise) __builtin_trap();
}

enum class Kind { Scene, Popup, View, FullView };

struct Screen {
  const char* name;
  Kind kind;
};
// "MessageBox" is the game's own popup; the rest are probes.
constexpr Screen kScreens[] = {
    {"Main", Kind::Scene},    {"Other", Kind::Scene},   {"Pop", Kind::Popup},
    {"MessageBox", Kind::Popup}, {"View", Kind::View}, {"Full", Kind::FullView},
};
constexpr char kLoading[] = "Loading";

// Probes alive now. A probe leaves it when its component is destroyed, before its
// memory goes.
std::set<const Controller*>& LiveProbes() {
  static std::set<const Controller*> live;
  return live;
}

class Probe : public Controller {
 public:
  Probe(std::string name, Kind kind) : _name(std::move(name)), _kind(kind) { LiveProbes().insert(this); }
  ~Probe() override { LiveProbes().erase(this); }

  std::string SceneName() const override { return _name; }
  void OnActive(ZZ::DataPtr) override { alive(); }
  void OnFocus(bool isFocus) override {
    alive();
    focused = isFocus;
  }
  void OnShown() override { alive(); }
  void OnHidden() override { alive(); }
  void OnKeyBack() override {
    alive();
    Check(SceneManager::Top() == this);
    Check(!SceneManager::ActiveShield());
    // Dialogs and views close on Back; full scenes stay, as the game's own does.
    if (_kind != Kind::Scene) SceneManager::Close(true);
  }
  void OnAnySceneLoaded(Controller*) override { alive(); }
  void OnAnySceneActivated(Controller* c) override;
  void OnDestroy() override {
    alive();
    LiveProbes().erase(this);
  }

  bool focused = false;

 private:
  void alive() const { Check(LiveProbes().count(this) == 1); }
  std::string _name;
  Kind _kind;
};

void CheckStack() {
  const std::vector<Controller*> stack = SceneManager::Stack();
  for (std::size_t i = 0; i < stack.size(); ++i) {
    Controller* c = stack[i];
    Check(c != nullptr);
    if (dynamic_cast<Probe*>(c)) Check(LiveProbes().count(c) == 1);
    Check(SceneManager::Registered(c->SceneName()) == c);
    Check(c->SceneName() != kLoading);
    Check(std::count(stack.begin(), stack.end(), c) == 1);
  }
  Check(SceneManager::Top() == (stack.empty() ? nullptr : stack.back()));
}

void Probe::OnAnySceneActivated(Controller* c) {
  alive();
  if (c != this) return;
  const SceneType type = SceneData().SceneType;
  const std::vector<Controller*> stack = SceneManager::Stack();
  if (type == SceneType::SCENE) Check(stack == std::vector<Controller*>{this});
  if (type == SceneType::LOADING || type == SceneType::TAB) {
    Check(std::find(stack.begin(), stack.end(), this) == stack.end());
  } else {
    Check(!stack.empty() && stack.back() == this);
  }
}

platform::GameObject* Box(const std::string& name, platform::GameObject* parent, glm::vec2 size) {
  platform::GameObject* o = platform::Engine::Current().CreateObject(name, parent);
  o->AddComponent<platform::RectTransform>()->Place(glm::vec2(0.5f), size);
  return o;
}

void RegisterProbe(const Screen& s) {
  const std::string name = s.name;
  const Kind kind = s.kind;
  platform::SceneManager::Register(name, [name, kind](const platform::Scene&) {
    ZZ::ScreenBuilder screen(name);
    platform::Canvas* canvas = screen.AddCanvas("Canvas", 3);
    screen.AddCanvas("Overlay", 1);
    // A button over the middle that closes the screen, for taps to find.
    platform::GameObject* panel = Box("Panel", &canvas->gameObject(), glm::vec2(600.0f, 400.0f));
    panel->AddComponent<platform::Image>();
    if (kind != Kind::Scene) panel->AddComponent<platform::Button>()->onClick += [] { SceneManager::Close(true); };
    screen.AddEventSystem();
    screen.SetController<Probe>(name, kind);
    ZZ::SceneAnimation* animation = nullptr;
    if (kind == Kind::Popup) {
      platform::GameObject* dim = Box("Dim", &canvas->gameObject(), glm::vec2(1080.0f, 1920.0f));
      auto* popup = canvas->gameObject().AddComponent<Utils::PopupAnimation>();
      popup->_bg = dim->AddComponent<platform::CanvasGroup>();
      popup->_panel = &panel->transform();
      animation = popup;
    } else if (kind != Kind::Scene) {
      animation = panel->AddComponent<ZZ::SceneCanvasAnimation>();
    }
    screen.Finish(animation);
  });
}

void RegisterScreens() {
  static const bool done = [] {
    fuzzing::SilenceLog();
    Scenes::RegisterPopupScenes();  // "MessageBox" and "Loading"
    for (const Screen& s : kScreens) {
      if (std::string(s.name) != "MessageBox") RegisterProbe(s);
    }
    return true;
  }();
  (void)done;
}

bool InStack(const std::string& name) {
  for (Controller* c : SceneManager::Stack()) {
    if (c->SceneName() == name) return true;
  }
  return false;
}

// Data whose callbacks check that the screen they report on is still there.
ZZ::DataPtr CheckingData(fuzzing::FuzzInput& in, const std::string& name) {
  auto check = [](Controller* c) {
    Check(c != nullptr);
    if (dynamic_cast<Probe*>(c)) Check(LiveProbes().count(c) == 1);
  };
  if (name == "MessageBox") {
    auto data = std::make_shared<Scenes::Popups::MessageBoxData>("Title", "Message", in.Flag());
    data->OnShown = check;
    data->OnHidden = check;
    return data;
  }
  if (in.Flag()) return nullptr;
  return std::make_shared<ZZ::Data>(check, check);
}

// A patient caller's commands wait for the overlay's fade or shield to end.
bool g_patient = false;

void AwaitOverlay(platform::Engine& engine) {
  if (!g_patient) return;
  engine.RunUntil([] { return !SceneManager::Transition() || !SceneManager::Transition()->Active(); }, 600);
}

void Open(fuzzing::FuzzInput& in) {
  const Screen& s = kScreens[in.Pick(std::size(kScreens))];
  const std::string name = s.name;
  const bool animated = in.Flag();
  if (s.kind == Kind::Scene) {
    const bool clearAll = in.Flag();
    const bool current = SceneManager::CurrentSceneController() &&
                         SceneManager::CurrentSceneController()->SceneName() == name;
    if (!clearAll && !current && InStack(name)) return;
    SceneManager::Scene(name, clearAll, CheckingData(in, name));
    return;
  }
  if (InStack(name)) return;
  switch (s.kind) {
    case Kind::Popup: SceneManager::Popup(name, animated, CheckingData(in, name)); break;
    case Kind::View: SceneManager::View(name, false, animated, CheckingData(in, name)); break;
    default: SceneManager::View(name, true, animated, CheckingData(in, name)); break;
  }
}

void CheckSettled(platform::Engine& engine, bool loadingRequested) {
  if (!g_patient) return;
  for (const Screen& s : kScreens) {
    if (SceneManager::PendingCommand(s.name)) return;
  }
  if (loadingRequested) return;
  engine.Run(120);
  CheckStack();
  Check(!SceneManager::ActiveShield());
  const std::vector<Controller*> stack = SceneManager::Stack();
  for (std::size_t i = 0; i < stack.size(); ++i) {
    auto* probe = dynamic_cast<Probe*>(stack[i]);
    if (!probe) continue;
    const bool top = i + 1 == stack.size();
    Check(probe->focused == top);
    if (top) Check(probe->gameObject().activeInHierarchy());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RegisterScreens();
  fuzzing::FuzzInput in(data, size);
  platform::Screen::SetSize(1080, 1920);
  {
    platform::Engine engine;
    g_patient = in.Flag();
    constexpr float kTimes[] = {0.0f, 1.0f / 60, 0.1f, 0.25f};
    SceneManager::SetSceneFadeTime(kTimes[in.Pick(4)]);
    SceneManager::SetSceneAnimationTime(kTimes[in.Pick(4)]);
    SceneManager::SetLoadingSceneName(kLoading);
    bool loadingRequested = false;
    platform::InputFeed& feed = platform::Input::Feed();

    while (!in.Empty()) {
      switch (in.Pick(12)) {
        case 0:
        case 1:
        case 2:
          AwaitOverlay(engine);
          Open(in);
          break;
        case 3:
          AwaitOverlay(engine);
          SceneManager::Close(in.Flag());
          break;
        case 4:
          AwaitOverlay(engine);
          SceneManager::BackToScene(in.Flag());
          break;
        case 5:
          AwaitOverlay(engine);
          SceneManager::Reset();
          break;
        case 6:
          loadingRequested = in.Flag();
          SceneManager::Loading(loadingRequested);
          break;
        case 7:
          feed.KeyDown(platform::Key::Escape);
          feed.KeyUp(platform::Key::Escape, 1);
          break;
        case 8: {
          const glm::vec2 at(in.Pick(12) * 90.0f, in.Pick(20) * 96.0f);
          feed.TouchBegin(0, at);
          feed.TouchEnd(0, at, 1 + static_cast<int>(in.Pick(3)));
          break;
        }
        case 9: CheckSettled(engine, loadingRequested); break;
        default: {
          const int frames = 1 + static_cast<int>(in.Pick(30));
          const float step = in.Flag() ? 1.0f / 60 : in.Byte() / 1020.0f;
          for (int i = 0; i < frames; ++i) {
            engine.Tick(step);
            CheckStack();
          }
          break;
        }
      }
      CheckStack();
    }
    CheckSettled(engine, loadingRequested);
  }
  platform::Screen::Reset();
  Check(LiveProbes().empty());
  return 0;
}
