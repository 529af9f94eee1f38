// The engine: owns every scene object, the clock, the scheduler of timed sequences,
// the engine's modules (scenes, input, tweens, layout, render), and runs one frame per
// Tick().
//
// Frame order (Engine::Tick), one pass each:
//   1. clock       frame count, frame duration, game time (scaled) and real time advance
//   2. scenes      loads and unloads requested in earlier frames complete (scene module)
//   3. input       the input snapshot for this frame is taken (input module)
//   4. update      Start for components not yet started, then Update, tree order
//   5. sequences   timed sequences waiting for the next frame, for elapsed seconds or
//                  for an ended sequence resume
//   6. tweens      tweens advance (tween module)
//   7. layout      UI rectangles resolve to screen pixels (layout module)
//   8. render      the render list is extracted and drawn (render module)
//   9. end of frame  sequences waiting for the end of the frame resume
//  10. destroys    objects whose destroy was requested (or whose delay ran out) go
//
// Modules. The engine makes one module per step marked "module" above, in that order,
// when it is built (platform/core/modules.cpp), not when game code first reaches a
// layer. In its step a module runs first, then the systems added to that step with
// AddSystem, in the order added. Modules go after every object and service, last made
// first gone, so components and services may use any layer while they are destroyed.
// There is exactly one engine at a time: Engine::Current().
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/module.h"
#include "platform/core/scheduler.h"

namespace platform {

// The game clock. All values in seconds.
struct Clock {
  double time = 0;                 // game time, scaled
  double unscaledTime = 0;         // real time since the engine started
  float deltaTime = 0;             // this frame, game time
  float unscaledDeltaTime = 0;     // this frame, real time
  float timeScale = 1;
  std::uint64_t frameCount = 0;    // frames begun so far
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // Runs one frame whose real duration is `realDeltaSeconds`.
  void Tick(float realDeltaSeconds);
  // Runs `frames` frames of `step` seconds each (tests).
  void Run(int frames, float step = 1.0f / 60.0f);
  // Runs frames of `step` until `done` returns true or `maxFrames` pass; returns done().
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 10000, float step = 1.0f / 60.0f);

  const Clock& clock() const { return _clock; }
  void SetTimeScale(float scale) { _clock.timeScale = scale; }
  FrameStep step() const { return _step; }
  bool InEndOfFrame() const { return _step == FrameStep::EndOfFrame; }

  // Objects.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Requests destruction at the end of this frame, or `delaySeconds` of game time later.
  void Destroy(GameObject* object, float delaySeconds = 0);
  void DestroyImmediate(GameObject* object);
  // Moves a root object into the surviving scene: scene changes leave it alone.
  void DontDestroyOnLoad(GameObject* object);
  GameObject* Find(std::string_view name) const;  // active objects, by name
  GameObject* FindById(std::uint64_t id) const;
  const std::vector<GameObject*>& roots() const { return _roots; }
  std::size_t ObjectCount() const { return _objects.size(); }

  Scheduler& scheduler() { return _scheduler; }

  // Systems called in a frame step after its module, in the order added. Returns an
  // id for removal.
  using System = std::function<void()>;
  int AddSystem(FrameStep step, System system);
  void RemoveSystem(int id);

  // Scenes: see scene.h. The scene new objects go to.
  int activeScene() const { return _activeScene; }
  void SetActiveScene(int handle) { _activeScene = handle; }

  // Per-engine services keyed by type, created on first use and destroyed with the
  // engine (so tests that make a fresh engine start from scratch).
  template <typename T>
  T& Service() {
    auto& slot = _services[&TypeKey<T>];
    if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
    return *static_cast<T*>(slot.get());
  }

  // The module of a step (Scenes, Input, Tween, Layout, Render), or none.
  Module* FindModule(FrameStep step) const;
  // The module of a step as the type its layer made; throws for a step without one.
  template <typename T>
  T& ModuleAt(FrameStep step) const {
    Module* m = FindModule(step);
    if (!m) ThrowNoModule();
    return static_cast<T&>(*m);
  }

  // Internal to the scene layer.
  void DestroySceneObjects(int sceneHandle);

 private:
  friend class GameObject;
  template <typename T>
  static inline char TypeKey = 0;

  void CreateModules();  // modules.cpp
  [[noreturn]] static void ThrowNoModule();
  void RunUpdatePass();
  void RunStep(FrameStep step);
  void RunDestroyPass();
  void DestroyNow(GameObject* object);
  void AddRoot(GameObject* object);
  void RemoveRoot(GameObject* object);
  void CollectTree(GameObject* object, std::vector<GameObject*>& out) const;

  Clock _clock;
  Scheduler _scheduler;
  std::unordered_map<std::uint64_t, std::unique_ptr<GameObject>> _objects;
  std::vector<GameObject*> _roots;
  std::uint64_t _nextId = 1;
  std::uint64_t _destroyCount = 0;  // objects destroyed so far (the update pass's pointers stand while it holds)
  struct PendingDestroy {
    std::uint64_t id;
    double at;  // game time
  };
  std::vector<PendingDestroy> _pendingDestroys;
  struct SystemEntry {
    int id;
    FrameStep step;
    std::shared_ptr<const System> system;  // shared with a step's snapshot
  };
  std::vector<SystemEntry> _systems;
  int _nextSystemId = 1;
  int _activeScene = 1;
  FrameStep _step = FrameStep::Idle;
  std::map<const void*, std::shared_ptr<void>> _services;
  std::vector<std::pair<FrameStep, std::unique_ptr<Module>>> _modules;  // in creation order
  Engine* _previous = nullptr;
};

// Read-only views of the current engine's clock, as game code uses them.
namespace Time {
float deltaTime();
float unscaledDeltaTime();
double time();
double realtimeSinceStartup();
float timeScale();
void SetTimeScale(float scale);
std::uint64_t frameCount();
}  // namespace Time

}  // namespace platform
