/*
 * Queues scene loads and unloads and carries them out in the engine's Scenes step. LoadSceneAsync
 * and UnloadSceneAsync only add a Pending entry stamped with the current frame and return its
 * AsyncOperation. CompletePending later takes the entries of earlier frames in request order,
 * updates the loaded list, runs the builder for a load, then fires the events and completes the
 * operation. The queue, the loaded list and the events belong to one engine's SceneState, while
 * builders and template factories sit in process-wide maps that must be filled before a name is
 * used.
 */
#include "platform/core/scene.h"

#include <map>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/modules.h"

namespace platform {

// The scene and the done flag are set before the event fires, so a completed() handler already
// sees the final state.
struct SceneManagerAccess {
  static void Complete(AsyncOperation& op, const Scene& scene) {
    op._scene = scene;
    op._done = true;
    op._completed.Invoke();
  }
};

namespace {

std::map<std::string, SceneManager::Builder>& Builders() {
  static std::map<std::string, SceneManager::Builder> builders;
  return builders;
}

std::map<std::string, Templates::Factory>& Factories() {
  static std::map<std::string, Templates::Factory> factories;
  return factories;
}

void CompletePending(Engine& engine);

// Per-engine scene bookkeeping; its step completes the loads and unloads that are due.
struct SceneState final : Module {
  explicit SceneState(Engine& e) : engine(e) {
    // The engine starts with one empty scene, so objects made before any load have a home.
    loaded.push_back({1, "Untitled"});
  }
  void Step() override { CompletePending(engine); }

  struct Pending {
    bool unload = false;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::uint64_t requestedFrame = 0;
    std::shared_ptr<AsyncOperation> op;
  };
  std::vector<Scene> loaded;
  std::vector<Pending> pending;
  // Handle 1 is taken by "Untitled"; the number only grows, so a stale Scene value cannot match a
  // later load of the same name.
  int nextHandle = 2;
  Engine& engine;
  Event<Scene, LoadSceneMode> loadedEvent;
  Event<Scene> unloadedEvent;
};

SceneState& State(Engine& engine) { return engine.ModuleAt<SceneState>(FrameStep::Scenes); }
SceneState& State() { return State(Engine::Current()); }

// `scene` must be a copy, not an element of state.loaded: the erase would change what it refers to
// before the event is sent. Handlers run when the scene has already left the list.
void Unload(Engine& engine, SceneState& state, const Scene& scene) {
  engine.DestroySceneObjects(scene.handle);
  std::erase(state.loaded, scene);
  state.unloadedEvent.Invoke(scene);
}

void CompletePending(Engine& engine) {
  SceneState& state = State(engine);
  const std::uint64_t frame = engine.clock().frameCount;
  std::vector<SceneState::Pending> ready;
  std::vector<SceneState::Pending> later;
  // A request made in frame 10 is due from frame 11. Whatever builders and handlers ask for below
  // carries the current frame, lands in state.pending and waits, so the loop over `ready` is not
  // disturbed.
  for (auto& p : state.pending) (p.requestedFrame < frame ? ready : later).push_back(std::move(p));
  state.pending = std::move(later);

  for (auto& p : ready) {
    if (p.unload) {
      // Looked up again because an earlier entry may have unloaded it since the request. The
      // operation completes even when nothing is left to unload.
      if (auto scene = SceneManager::GetSceneByName(p.name)) Unload(engine, state, *scene);
      SceneManagerAccess::Complete(*p.op, Scene{});
      continue;
    }
    if (p.mode == LoadSceneMode::Single) {
      // A copy, since Unload erases from state.loaded during the loop.
      const auto scenes = state.loaded;
      for (const Scene& s : scenes) Unload(engine, state, s);
    }
    Scene scene{state.nextHandle++, p.name};
    state.loaded.push_back(scene);
    const int previousActive = engine.activeScene();
    // The scene is listed and active before its builder runs, so GetActiveScene inside the builder
    // returns it. The at() finds the name because LoadSceneAsync checked it and registrations are
    // not removed.
    engine.SetActiveScene(scene.handle);
    Builders().at(p.name)(scene);
    // An additive load leaves the active scene as it was.
    if (p.mode == LoadSceneMode::Additive) {
      // If the scene that was active has been unloaded, its handle matches nothing here and the
      // new scene stays active.
      bool previousStillLoaded = false;
      for (const Scene& s : state.loaded) previousStillLoaded |= s.handle == previousActive;
      if (previousStillLoaded) engine.SetActiveScene(previousActive);
    }
    state.loadedEvent.Invoke(scene, p.mode);
    SceneManagerAccess::Complete(*p.op, scene);
  }
}

}  // namespace

std::unique_ptr<Module> CreateSceneModule(Engine& engine) { return std::make_unique<SceneState>(engine); }

namespace SceneManager {

void Register(const std::string& name, Builder builder) { Builders()[name] = std::move(builder); }
bool IsRegistered(const std::string& name) { return Builders().count(name) > 0; }

std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  if (!IsRegistered(name)) {
    Log::Error("scene \"" + name + "\" is not registered");
    return nullptr;
  }
  SceneState& state = State();
  auto op = std::make_shared<AsyncOperation>();
  state.pending.push_back({false, name, mode, Engine::Current().clock().frameCount, op});
  return op;
}

std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name) {
  SceneState& state = State();
  if (!GetSceneByName(name)) {
    Log::Error("scene \"" + name + "\" is not loaded");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  // The mode only fills the field; CompletePending does not read it for unloads.
  state.pending.push_back({true, name, LoadSceneMode::Single, Engine::Current().clock().frameCount, op});
  return op;
}

std::optional<Scene> GetSceneByName(const std::string& name) {
  for (const Scene& s : State().loaded) {
    if (s.name == name) return s;
  }
  return std::nullopt;
}

// Gives an invalid Scene (handle -1) when the engine's active handle is not in the loaded list.
Scene GetActiveScene() {
  const int handle = Engine::Current().activeScene();
  for (const Scene& s : State().loaded) {
    if (s.handle == handle) return s;
  }
  return Scene{};
}

// Matches by handle alone, and refuses a scene that is no longer loaded.
bool SetActiveScene(const Scene& scene) {
  for (const Scene& s : State().loaded) {
    if (s.handle == scene.handle) {
      Engine::Current().SetActiveScene(s.handle);
      return true;
    }
  }
  return false;
}

std::vector<Scene> LoadedScenes() { return State().loaded; }

std::vector<GameObject*> GetRootObjects(const Scene& scene) {
  std::vector<GameObject*> out;
  for (GameObject* root : Engine::Current().roots()) {
    if (root->sceneHandle() == scene.handle) out.push_back(root);
  }
  return out;
}

Event<Scene, LoadSceneMode>& sceneLoaded() { return State().loadedEvent; }
Event<Scene>& sceneUnloaded() { return State().unloadedEvent; }

}  // namespace SceneManager

namespace Templates {

void Register(const std::string& name, Factory factory) { Factories()[name] = std::move(factory); }
bool Has(const std::string& name) { return Factories().count(name) > 0; }

GameObject* Instantiate(const std::string& name, GameObject* parent) {
  auto it = Factories().find(name);
  if (it == Factories().end()) {
    Log::Error("template \"" + name + "\" is not registered");
    return nullptr;
  }
  return it->second(parent);
}

}  // namespace Templates
}  // namespace platform
