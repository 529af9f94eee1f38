/*
 * Stores each request for a screen as a pending command, then runs it against a registry of loaded
 * screens and a stack of open ones, all held in one ManagerState. A registered screen is executed
 * at once; another is loaded first and executed when OnLoaded registers its controller. Full
 * scenes pass through the overlay in between: LoadScene starts the fade, OnFadedOut executes or
 * loads, and OnFadedIn raises the shown notification. Closing has two halves: Close takes the top
 * off the stack and starts its hide, and OnHidden deactivates it and focuses the new top.
 */
#include "screens/framework/scene_manager.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/audio/audio_listener.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "screens/framework/controller.h"
#include "screens/framework/controller_supporter.h"
#include "screens/framework/framework_templates.h"
#include "screens/framework/scene_manager_supporter.h"
#include "screens/framework/scene_transition.h"

namespace ZZ {

namespace {

// What each kind of screen does when executed, shown and closed. One table, so the
// kinds cannot drift apart between the steps.
enum class EventSystemUse {
  Own,       // enable its own dispatcher and detach it to the root
  TakeOver,  // destroy its own, take over the previous current scene's
  Drop,      // destroy its own
};
enum class Covers {
  Nothing,
  ScreenBelow,  // once shown, the screen below is deactivated (stays in the stack)
  AllBelow,     // on execution, every other stack entry is deactivated and removed
};
enum class FixedSlot { None, Loading, Tab };

struct SceneTypeRule {
  SceneType type;
  bool fadesIn;           // the overlay fades in after execution
  bool becomesCurrent;    // becomes the current full scene
  EventSystemUse events;  // what happens to the scene's own dispatcher
  bool shields;           // dimming shields behind its canvases
  bool shieldOffOnShown;  // its shown notification takes the overlay's shield down
  Covers covers;
  bool reshowsBelowOnClose;  // the screen below gets a new shown notification
  FixedSlot fixed;
};

// The POPUP row reads: no fade, not the current scene, its own dispatcher destroyed, dimming
// shields made, the overlay's shield taken down once shown, nothing covered. A new SceneType needs
// a row here, or RuleOf treats it as DEFAULT.
constexpr SceneTypeRule kRules[] = {
    {SceneType::DEFAULT, true, true, EventSystemUse::Own, false, false, Covers::Nothing, false, FixedSlot::None},
    {SceneType::SCENE, true, true, EventSystemUse::TakeOver, false, false, Covers::AllBelow, false, FixedSlot::None},
    {SceneType::SCENE_CLEAR_ALL, true, true, EventSystemUse::Own, false, false, Covers::Nothing, false,
     FixedSlot::None},
    {SceneType::POPUP, false, false, EventSystemUse::Drop, true, true, Covers::Nothing, false, FixedSlot::None},
    {SceneType::VIEW, false, false, EventSystemUse::Drop, false, true, Covers::Nothing, false, FixedSlot::None},
    {SceneType::VIEW_FULL_SCREEN, false, false, EventSystemUse::Drop, false, true, Covers::ScreenBelow, true,
     FixedSlot::None},
    {SceneType::LOADING, false, false, EventSystemUse::Drop, false, false, Covers::Nothing, false, FixedSlot::Loading},
    {SceneType::TAB, false, false, EventSystemUse::Drop, false, false, Covers::Nothing, false, FixedSlot::Tab},
};

// A type without a row gets the first one, so DEFAULT has to stay at the top of the table.
const SceneTypeRule& RuleOf(SceneType type) {
  for (const SceneTypeRule& rule : kRules) {
    if (rule.type == type) return rule;
  }
  return kRules[0];
}

template <typename T>
using Ref = platform::ObjectRef<T>;

// Declared ahead of its definition because AddView runs a stored command directly when the screen
// is already registered.
void ExcuteCommand(const std::string& name);

// The manager's state in the current engine.
struct ManagerState {
  bool initialised = false;
  platform::Event<Controller*> onSceneOpen;
  // Registered screens in registration order (broadcasts follow it).
  std::vector<std::pair<std::string, Ref<Controller>>> scenes;
  // Keyed by the full scene name, prefix included, which is also the name the controller registers
  // under.
  std::map<std::string, SceneData> commands;
  std::vector<Ref<Controller>> stack;  // back is the top
  std::vector<std::string> ignorePrefixList;
  Ref<SceneTransition> transition;
  Ref<SceneManagerSupporter> supporter;
  // Read by the next SCENE command, which takes over this screen's dispatcher before replacing the
  // reference.
  Ref<Controller> currentSceneController;
  Ref<Controller> loadingController;
  // The requested state, kept apart from the controller so that a request made before the overlay
  // has loaded is applied when it registers.
  bool loadingActive = false;
  Ref<Controller> tabController;
  bool tabActive = false;
  // Kept as text beside the controller reference, so Reset does not need the controller itself.
  std::string currentSceneName;
  Ref<platform::Camera> cameraUI;
  glm::vec4 shieldColor{0.235f, 0.235f, 0.235f, 0.5f};
  float sceneAnimationTime = 0.283f;
  float sceneFadeTime = 0.5f;
  std::optional<std::string> scenePrefix;
};

// Returns the state of the current engine and builds the overlay and the support object on the
// first call. If the overlay template cannot be instantiated, the transition stays null; callers
// of Overlay() test for that and carry on without fade or shield.
ManagerState& State() {
  ManagerState& s = platform::Engine::Current().Service<ManagerState>();
  if (!s.initialised) {
    // Set before anything is created, so a call back into State() during the creation below
    // returns this state and does not start a second setup.
    s.initialised = true;
    RegisterFrameworkTemplates();
    if (platform::GameObject* overlay = platform::Templates::Instantiate(kSceneTransitionTemplate)) {
      overlay->SetName(kSceneTransitionTemplate);
      s.transition = overlay->GetComponentInChildren<SceneTransition>(true);
    }
    platform::GameObject* support = platform::Engine::Current().CreateObject("SceneManagerSupporter");
    s.supporter = support->AddComponent<SceneManagerSupporter>();
  }
  return s;
}

SceneTransition* Overlay() { return State().transition.get(); }

// Screens are moved, activated and kept across loads by their topmost object, because the
// controller may sit on a child of it.
platform::GameObject* RootOf(Controller* controller) {
  platform::GameObject* o = &controller->gameObject();
  while (o->parent()) o = o->parent();
  return o;
}

void SetRootActive(Controller* controller, bool active) {
  if (controller) RootOf(controller)->SetActive(active);
}

// Null means either an unknown name or a registered screen whose controller is gone. IsRegistered
// looks at the name alone.
Controller* Find(const std::string& name) {
  for (auto& [key, controller] : State().scenes) {
    if (key == name) return controller.get();
  }
  return nullptr;
}

bool IsRegistered(const std::string& name) {
  for (auto& entry : State().scenes) {
    if (entry.first == name) return true;
  }
  return false;
}

// Returns a copy, so the broadcast loops do not walk the live list while a callback may be adding
// a screen to it.
std::vector<Controller*> RegisteredControllers() {
  std::vector<Controller*> out;
  for (auto& entry : State().scenes) {
    if (Controller* c = entry.second.get()) out.push_back(c);
  }
  return out;
}

// Takes the top entry off; null when the stack is empty. Entries whose screen is gone
// are dropped on the way.
Controller* Pop() {
  auto& stack = State().stack;
  while (!stack.empty()) {
    Controller* c = stack.back().get();
    stack.pop_back();
    if (c) return c;
  }
  return nullptr;
}

// Leaves focus alone. ExcutePushStack handles focus for a newly opened screen; the other callers
// put back a top they have just taken off.
void Push(Controller* controller) { State().stack.emplace_back(controller); }

std::size_t StackCount() { return State().stack.size(); }

// With the prefix "X_", "Shop" becomes "X_Shop"; with no prefix set, or with "Shop" on the ignore
// list, it stays "Shop". The ignore list is compared with the name before any prefix is added.
std::string AddPrefixToSceneName(const std::string& name) {
  ManagerState& s = State();
  if (std::find(s.ignorePrefixList.begin(), s.ignorePrefixList.end(), name) != s.ignorePrefixList.end()) return name;
  return s.scenePrefix.value_or("") + name;
}

// One pending command per name: a second one is reported and the first one kept.
bool AddCommand(const std::string& name, const SceneData& data) {
  auto& commands = State().commands;
  if (commands.count(name)) {
    platform::Log::Warning("scene \"" + name + "\" already has a pending command; the new one is dropped");
    return false;
  }
  commands.emplace(name, data);
  return true;
}

// Drops the pending commands of a clear-all. A fixed overlay that is still loading keeps
// its command: it lives outside the stack and survives the clear, and without its
// command it would register as a plain scene.
void ClearCommands() {
  auto& commands = State().commands;
  // A pending popup or view goes, while a pending LOADING or TAB command stays.
  std::erase_if(commands, [](const auto& entry) { return RuleOf(entry.second.SceneType).fixed == FixedSlot::None; });
}

// Returns before the scene is there. The stored command waits until the scene's controller arrives
// through OnLoaded.
void LoadAdditive(const std::string& name) {
  platform::SceneManager::LoadSceneAsync(name, platform::LoadSceneMode::Additive);
}

// Common path of Popup and View. The overlay's shield goes up here and comes down in OnShown,
// since the POPUP and both VIEW rows set shieldOffOnShown.
void AddView(const std::string& sceneName, SceneType sceneType, const glm::vec3& position, std::int32_t minDepth,
             bool hasAnimation, DataPtr data) {
  const std::string name = AddPrefixToSceneName(sceneName);
  if (SceneTransition* overlay = Overlay()) overlay->ShieldOn();
  // Stored before the execution below, because ExcuteCommand looks the command up by name and
  // would open the screen as DEFAULT without it.
  if (!AddCommand(name, SceneData(sceneType, position, std::move(data), hasAnimation, minDepth, true))) return;
  if (IsRegistered(name)) {
    ExcuteCommand(name);
  } else {
    LoadAdditive(name);
  }
}

// Requests a fixed overlay: no prefix, no parameters, no animation and not in the stack. The slot
// is filled later, by ExcuteFixController.
void SetFixController(Controller* controller, const std::string& sceneName, SceneType sceneType,
                      const glm::vec3& position, std::int32_t minDepth) {
  // A filled slot is kept, so a second name has no effect once the overlay has registered.
  if (controller) return;
  if (!AddCommand(sceneName, SceneData(sceneType, position, nullptr, false, minDepth, false))) return;
  LoadAdditive(sceneName);
}

// The flag is stored even when the controller is still null; ExcuteFixController reads it once the
// overlay registers.
void ActiveFixController(Controller* controller, bool& flag, bool active) {
  flag = active;
  SetRootActive(controller, active);
}

void LostFocusAndRaiseHidden(Controller* controller) {
  controller->OnFocus(false);
  SetRootActive(controller, false);
  if (controller->Supporter) controller->Supporter->OnHidden();
}

// For screens below the top. ExcutePushStack took their focus when another screen was pushed above
// them, so it is not reported a second time.
void DeactiveRaiseHidden(Controller* controller) {
  SetRootActive(controller, false);
  if (controller->Supporter) controller->Supporter->OnHidden();
}

// Works on the stack beneath its top entry, so the top is lifted off first and put back at the
// end. With ScreenBelow, [A, B, V] stays [A, B, V] and B is deactivated. With AllBelow, [A, B, S]
// becomes [S] and both A and B are deactivated.
void DeactivePrevSceneOnShown(Controller* controller) {
  const Covers covers = RuleOf(controller->SceneData().SceneType).covers;
  if (covers == Covers::Nothing || StackCount() < 2) return;
  Controller* top = Pop();
  if (covers == Covers::ScreenBelow) {
    // The entry is read and not popped, so closing the full-screen view can bring this screen
    // back.
    if (Controller* below = State().stack.empty() ? nullptr : State().stack.back().get()) DeactiveRaiseHidden(below);
  } else {
    while (Controller* below = Pop()) DeactiveRaiseHidden(below);
  }
  Push(top);
}

// The new screen hears that it is shown before the one it covers hears that it is hidden.
void RaiseShownAndDeactivePrevScenes(Controller* controller) {
  if (controller->Supporter) controller->Supporter->OnShown();
  DeactivePrevSceneOnShown(controller);
}

// Expects the closed screen to be off the stack already, as Close leaves it, so the back entry is
// the screen underneath. That screen gets focus in each case and a new shown notification only
// after a full-screen view, which had deactivated it.
void ActiveTopSceneOnHidden(Controller* controller) {
  auto& stack = State().stack;
  Controller* top = stack.empty() ? nullptr : stack.back().get();
  if (!top) return;
  top->OnFocus(true);
  if (RuleOf(controller->SceneData().SceneType).reshowsBelowOnClose && top->Supporter) top->Supporter->OnShown();
}

// The old top loses focus before the new screen goes on. Fixed overlays pass false, so the stack's
// top keeps its focus beneath them.
void ExcutePushStack(Controller* controller, bool inStack) {
  if (!inStack) return;
  auto& stack = State().stack;
  if (!stack.empty()) {
    if (Controller* top = stack.back().get()) top->OnFocus(false);
  }
  Push(controller);
}

void ExcuteController(Controller* controller, const SceneData& sceneData) {
  // Stored first, because the shown, hidden and close steps look up their rules through
  // controller->SceneData().
  controller->SetSceneData(sceneData);
  RootOf(controller)->transform().SetPosition(sceneData.Position);
  ControllerSupporter* supporter = controller->Supporter;
  // The parameters reach the screen before it gets focus and before its show starts.
  if (supporter) supporter->OnActive(sceneData.Data);
  controller->OnFocus(true);
  if (!supporter) return;
  supporter->ResortCanvasList(sceneData.MinDepth);
  supporter->AssignCameraUI(State().cameraUI.get());
  supporter->Show(sceneData.HasAnimation);
}

// ExcuteCommand has already activated the root, so an overlay nobody has asked for yet is switched
// off again here. Keeping the root across loads lets the overlay survive the Single load of a
// clear-all.
void ExcuteFixController(Ref<Controller>& slot, Controller* controller, bool active) {
  slot = controller;
  SetRootActive(controller, active);
  if (controller->Supporter) controller->Supporter->DestroyEventSystem();
  platform::Engine::Current().DontDestroyOnLoad(RootOf(controller));
}

// Applies the rule row for the type. It runs after ExcutePushStack, so the controller of a stacked
// screen is already the top entry when the screens below are removed.
void ExcuteSceneType(Controller* controller, SceneType sceneType) {
  ManagerState& s = State();
  const SceneTypeRule& rule = RuleOf(sceneType);
  ControllerSupporter* supporter = controller->Supporter;
  if (rule.fadesIn) {
    if (SceneTransition* overlay = Overlay()) overlay->FadeInScene();
  }
  if (rule.shields && supporter) supporter->CreateShields();
  if (supporter) {
    switch (rule.events) {
      case EventSystemUse::Own:
        supporter->ActiveEventSystem(true);
        break;
      case EventSystemUse::TakeOver:
        supporter->DestroyEventSystem();
        // Has to come before the becomesCurrent block, which overwrites currentSceneController;
        // afterwards the screen would be asked to take over from itself.
        supporter->ReplaceEventSystem(s.currentSceneController.get());
        break;
      case EventSystemUse::Drop:
        supporter->DestroyEventSystem();
        break;
    }
  }
  if (rule.becomesCurrent) {
    s.currentSceneController = controller;
    s.currentSceneName = controller->SceneName();
  }
  // Full scenes clear what lies below during execution, while a full-screen view waits for its
  // shown notification so the screen below remains visible during the animation.
  if (rule.covers == Covers::AllBelow) DeactivePrevSceneOnShown(controller);
  if (rule.fixed == FixedSlot::Loading) ExcuteFixController(s.loadingController, controller, s.loadingActive);
  if (rule.fixed == FixedSlot::Tab) ExcuteFixController(s.tabController, controller, s.tabActive);
}

// Opens a registered screen, with its pending command if there is one. An unknown name does
// nothing and leaves its command in place.
void ExcuteCommand(const std::string& name) {
  ManagerState& s = State();
  Controller* controller = Find(name);
  if (!controller) return;
  // A screen hidden earlier is still loaded with its root inactive, so it is woken before any of
  // its callbacks run.
  SetRootActive(controller, true);
  auto pending = s.commands.find(name);
  if (pending != s.commands.end()) {
    // Taken off first, so a screen's callbacks may issue the next command for it.
    const SceneData sceneData = pending->second;
    s.commands.erase(pending);
    ExcutePushStack(controller, sceneData.InStack);
    ExcuteController(controller, sceneData);
    ExcuteSceneType(controller, sceneData.SceneType);
  } else {
    // A screen that registers without a command is opened as DEFAULT. The true is needed because a
    // default SceneData has InStack false, which would leave the screen off the stack.
    ExcutePushStack(controller, true);
    ExcuteController(controller, SceneData());
    ExcuteSceneType(controller, SceneType::DEFAULT);
  }
  // The list includes the activated screen itself, and screens that are registered but hidden.
  for (Controller* c : RegisteredControllers()) c->OnAnySceneActivated(controller);
}

}  // namespace

platform::Event<Controller*>& SceneManager::OnSceneOpen() { return State().onSceneOpen; }

void SceneManager::Scene(const std::string& sceneName, bool clearAll, DataPtr data) {
  LoadScene(AddPrefixToSceneName(sceneName), clearAll, std::move(data));
}

// A clear-all drops waiting commands and reloads even the current scene. Without it, naming the
// current scene turns into BackToScene and no command is stored.
void SceneManager::LoadScene(const std::string& sceneName, bool clearAll, DataPtr data) {
  ManagerState& s = State();
  SceneType type = SceneType::SCENE;
  if (clearAll) {
    ClearCommands();
    type = SceneType::SCENE_CLEAR_ALL;
  } else if (Controller* current = s.currentSceneController.get(); current && sceneName == current->SceneName()) {
    BackToScene(true);
    return;
  }
  if (!AddCommand(sceneName, SceneData(type, ScenePosition(), std::move(data), false, 0, true))) return;
  if (SceneTransition* overlay = Overlay()) {
    overlay->LoadScene(sceneName, clearAll);
  } else {
    // With no overlay there is no fade to wait for, so the step that follows a fade-out runs
    // directly.
    OnFadedOut(sceneName, clearAll);
  }
}

void SceneManager::Reset(DataPtr data) {
  // The stored name already carries any prefix, so it goes to LoadScene and not to Scene, which
  // would add the prefix again.
  const std::string name = State().currentSceneName;
  if (!name.empty()) LoadScene(name, true, std::move(data));
}

void SceneManager::Popup(const std::string& sceneName, bool hasAnimation, DataPtr data) {
  // Counted before the popup is pushed. With one scene open a popup gets 10 x 1 + 60 = 70 and a
  // view gets 10, so the popup lies above the tab overlay's 50 and the view below it, both under
  // the loading overlay's 99.
  const auto depth = static_cast<std::int32_t>(10 * StackCount() + 60);
  AddView(sceneName, SceneType::POPUP, PopupPosition(), depth, hasAnimation, std::move(data));
}

void SceneManager::View(const std::string& sceneName, bool fullScreen, bool hasAnimation, DataPtr data) {
  const auto depth = static_cast<std::int32_t>(10 * StackCount());
  AddView(sceneName, fullScreen ? SceneType::VIEW_FULL_SCREEN : SceneType::VIEW, ViewPosition(), depth, hasAnimation,
          std::move(data));
}

// Takes the screen off the stack at once, but its focus, root and hidden notification are left to
// OnHidden, when the hide has finished.
void SceneManager::Close(bool hasAnimation) {
  // Returns before the shield goes up, since with no screen to hide there would be no OnHidden to
  // take it down.
  if (State().stack.empty()) return;
  if (SceneTransition* overlay = Overlay()) overlay->ShieldOn();
  Controller* top = Pop();
  if (!top) return;
  // The screen below was deactivated when the full-screen view was shown. It is reactivated before
  // the hide starts, so it is visible behind the departing view.
  if (top->SceneData().SceneType == SceneType::VIEW_FULL_SCREEN && !State().stack.empty()) {
    SetRootActive(State().stack.back().get(), true);
  }
  if (top->Supporter) {
    top->Supporter->Hide(hasAnimation);
  } else {
    top->Hide(hasAnimation);
  }
}

// The top screen alone leaves through Close, with its animation; those between it and the bottom
// are hidden at once. For [S, F, P] with F a full-screen view, P is set aside, F is hidden, S is
// reactivated and told it is shown, then P goes back on and is closed, leaving [S].
void SceneManager::BackToScene(bool hasAnimation) {
  if (StackCount() <= 1) return;
  Controller* top = Pop();
  bool uncovered = false;  // a full-screen view that hid the bottom screen went
  // Stops at one entry, so the bottom screen stays on the stack.
  while (StackCount() > 1) {
    if (Controller* c = Pop()) {
      uncovered = uncovered || c->SceneData().SceneType == SceneType::VIEW_FULL_SCREEN;
      LostFocusAndRaiseHidden(c);
    }
  }
  // The bottom screen is seen again at once, as when its full-screen view closes; a
  // full-screen view on top brings it back through its own close.
  Controller* bottom = State().stack.empty() ? nullptr : State().stack.back().get();
  if (uncovered && bottom && top && top->SceneData().SceneType != SceneType::VIEW_FULL_SCREEN) {
    SetRootActive(bottom, true);
    if (bottom->Supporter) bottom->Supporter->OnShown();
  }
  // Put back because Close takes its screen from the stack.
  if (top) Push(top);
  Close(hasAnimation);
}

Controller* SceneManager::Loading(bool active) {
  ManagerState& s = State();
  ActiveFixController(s.loadingController.get(), s.loadingActive, active);
  return s.loadingController.get();
}

void SceneManager::Tab(bool active) {
  ManagerState& s = State();
  ActiveFixController(s.tabController.get(), s.tabActive, active);
}

Controller* SceneManager::Top() {
  auto& stack = State().stack;
  return stack.empty() ? nullptr : stack.back().get();
}

// Runs until the stack is empty, bottom screen included, without animations and without giving
// focus to the screens it uncovers.
void SceneManager::HideAll() {
  while (Controller* c = Pop()) LostFocusAndRaiseHidden(c);
}

// A loading request counts from the moment it is made, even while the loading overlay itself has
// not registered yet.
bool SceneManager::ActiveShield() {
  ManagerState& s = State();
  const SceneTransition* overlay = s.transition.get();
  return (overlay && overlay->Active()) || s.loadingActive;
}

void SceneManager::AddAudioListener() {
  if (SceneManagerSupporter* supporter = State().supporter.get()) supporter->AddAudioListener();
}

void SceneManager::RemoveAudioListener() {
  if (SceneManagerSupporter* supporter = State().supporter.get()) supporter->RemoveAudioListener();
}

// Replaces the whole list; names from an earlier call are not kept.
void SceneManager::SetIgnorePrefixScenes(const std::vector<std::string>& sceneNames) {
  State().ignorePrefixList = sceneNames;
}

glm::vec4 SceneManager::ShieldColor() { return State().shieldColor; }
void SceneManager::SetShieldColor(const glm::vec4& color) { State().shieldColor = color; }
float SceneManager::SceneAnimationTime() { return State().sceneAnimationTime; }
// Animation components read this when they wake, so a change reaches those that wake afterwards.
void SceneManager::SetSceneAnimationTime(float seconds) { State().sceneAnimationTime = seconds; }
float SceneManager::SceneFadeTime() { return State().sceneFadeTime; }
void SceneManager::SetSceneFadeTime(float seconds) { State().sceneFadeTime = seconds; }
const std::optional<std::string>& SceneManager::ScenePrefix() { return State().scenePrefix; }
// An empty optional means no prefix. Commands already stored keep the name they were given.
void SceneManager::SetScenePrefix(std::optional<std::string> prefix) { State().scenePrefix = std::move(prefix); }

void SceneManager::SetLoadingSceneName(const std::string& sceneName) {
  SetFixController(State().loadingController.get(), sceneName, SceneType::LOADING, LoadingPosition(), 99);
}

void SceneManager::SetTabSceneName(const std::string& sceneName) {
  SetFixController(State().tabController.get(), sceneName, SceneType::TAB, TabPosition(), 50);
}

// Takes effect at a screen's next execution; screens already open are not updated here.
void SceneManager::SetCameraUI(platform::Camera* camera) { State().cameraUI = camera; }

const std::string& SceneManager::CurrentSceneName() { return State().currentSceneName; }

// Entry point for a freshly loaded screen. A second controller with a registered name is refused,
// so each name maps to one screen.
void SceneManager::OnLoaded(Controller* controller) {
  if (!controller) return;
  ManagerState& s = State();
  const std::string name = controller->SceneName();
  if (IsRegistered(name)) {
    platform::Log::Warning("scene \"" + name + "\" is already registered; the new controller is ignored");
    return;
  }
  // Added before the broadcast, so the new screen is told of its own loading too, and before
  // ExcuteCommand, which finds it by name.
  s.scenes.emplace_back(name, controller);
  for (Controller* c : RegisteredControllers()) c->OnAnySceneLoaded(controller);
  ExcuteCommand(name);
}

// End of a show. The shield goes down first, then the screen is notified and the one below is
// covered if the rule says so, and the open event comes last.
void SceneManager::OnShown(Controller* controller) {
  if (!controller) return;
  const SceneType type = controller->SceneData().SceneType;
  if (RuleOf(type).shieldOffOnShown) {
    if (SceneTransition* overlay = Overlay()) overlay->ShieldOff();
  }
  if (IsAboveScenes(type)) RaiseShownAndDeactivePrevScenes(controller);
  State().onSceneOpen.Invoke(controller);
}

// Second half of Close. The closing screen loses focus and is deactivated before the new top gains
// focus, so the two do not hold it together.
void SceneManager::OnHidden(Controller* controller) {
  if (!controller) return;
  if (SceneTransition* overlay = Overlay()) overlay->ShieldOff();
  LostFocusAndRaiseHidden(controller);
  ActiveTopSceneOnHidden(controller);
}

void SceneManager::OnFadedOut(const std::string& sceneName, bool clearAll) {
  ManagerState& s = State();
  if (clearAll) {
    // Done while the old scenes are still loaded, so their screens receive the focus and hidden
    // calls before the Single load removes them.
    HideAll();
    // The registry has to be empty before the new scene arrives: Reset loads the same name again,
    // and OnLoaded would refuse a name still listed. The loading and tab slots are separate and
    // stay filled.
    s.scenes.clear();
    s.stack.clear();
    platform::SceneManager::LoadSceneAsync(sceneName, platform::LoadSceneMode::Single);
  } else if (IsRegistered(sceneName)) {
    ExcuteCommand(sceneName);
  } else {
    LoadAdditive(sceneName);
  }
}

// An empty name stands for the current full scene.
void SceneManager::OnFadedIn(const std::string& sceneName) {
  const std::string name = sceneName.empty() ? State().currentSceneName : sceneName;
  Controller* controller = Find(name);
  if (!controller) {
    platform::Log::Warning("faded in to scene \"" + name + "\", which is not registered");
    return;
  }
  if (controller->Supporter) controller->Supporter->OnShown();
}

SceneTransition* SceneManager::Transition() { return State().transition.get(); }
SceneManagerSupporter* SceneManager::Supporter() { return State().supporter.get(); }

// Entries whose screen is gone are skipped, so the result can be shorter than the stack count used
// for depths.
std::vector<Controller*> SceneManager::Stack() {
  std::vector<Controller*> out;
  for (auto& c : State().stack) {
    if (c) out.push_back(c.get());
  }
  return out;
}

Controller* SceneManager::Registered(const std::string& sceneName) { return Find(sceneName); }

// Returns a copy, which stays valid after the command has been executed and erased.
std::optional<SceneData> SceneManager::PendingCommand(const std::string& sceneName) {
  auto& commands = State().commands;
  auto it = commands.find(sceneName);
  if (it == commands.end()) return std::nullopt;
  return it->second;
}

Controller* SceneManager::CurrentSceneController() { return State().currentSceneController.get(); }

}  // namespace ZZ
