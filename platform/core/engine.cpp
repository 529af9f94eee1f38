/*
 * Drives the frame and owns the scene objects. Tick advances the clock and then goes through the
 * steps, naming each in _step before its work starts, so a callback can ask where in the frame it
 * runs. Objects are owned by id in _objects, while _roots and the child lists hold plain pointers;
 * DestroyNow therefore unlinks a tree before freeing it. Pending destroys and the update pass keep
 * ids, which are not reused, so an object that went in the meantime is simply not found.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/core/scratch.h"

namespace platform {

namespace {
Engine*& CurrentEngine() {
  static Engine* current = nullptr;
  return current;
}
}  // namespace

Engine::Engine() : _scheduler(*this) {
  _previous = CurrentEngine();
  // Set before the modules are made, so their constructors can already call Engine::Current(). The
  // destructor puts _previous back, hence nested engines must go in reverse order.
  CurrentEngine() = this;
  CreateModules();
}

Engine::~Engine() {
  // Sequences go first, while their objects still exist. The loop below reads the last root afresh
  // each time, since OnDestroy may create or destroy other roots.
  _scheduler.Clear();
  while (!_roots.empty()) DestroyNow(_roots.back());
  _objects.clear();
  _services.clear();
  while (!_modules.empty()) _modules.pop_back();
  CurrentEngine() = _previous;
}

Engine& Engine::Current() {
  if (!CurrentEngine()) throw std::logic_error("no engine is running");
  return *CurrentEngine();
}

bool Engine::HasCurrent() { return CurrentEngine() != nullptr; }

void Engine::Tick(float realDeltaSeconds) {
  if (realDeltaSeconds < 0) realDeltaSeconds = 0;
  _clock.frameCount += 1;
  _clock.unscaledDeltaTime = realDeltaSeconds;
  // A frame of 0.02 s at timeScale 0.5 adds 0.01 to game time; at 0 game time stands still while
  // frameCount and unscaledTime go on.
  _clock.deltaTime = realDeltaSeconds * _clock.timeScale;
  _clock.time += _clock.deltaTime;
  _clock.unscaledTime += realDeltaSeconds;
  _step = FrameStep::Clock;

  _step = FrameStep::Scenes;
  RunStep(FrameStep::Scenes);
  _step = FrameStep::Input;
  RunStep(FrameStep::Input);
  _step = FrameStep::Update;
  RunUpdatePass();
  _step = FrameStep::Sequences;
  _scheduler.ResumeUpdatePass();
  _step = FrameStep::Tween;
  RunStep(FrameStep::Tween);
  _step = FrameStep::Layout;
  RunStep(FrameStep::Layout);
  _step = FrameStep::Render;
  RunStep(FrameStep::Render);
  _step = FrameStep::EndOfFrame;
  _scheduler.ResumeEndOfFramePass();
  _step = FrameStep::Destroys;
  RunDestroyPass();
  _step = FrameStep::Idle;
}

void Engine::Run(int frames, float step) {
  for (int i = 0; i < frames; ++i) Tick(step);
}

bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames, float step) {
  for (int i = 0; i < maxFrames && !done(); ++i) Tick(step);
  // Asked once more even when it has just ended the loop, so done must bear repeated calls. With
  // maxFrames 0 no frame runs.
  return done();
}

void Engine::CollectTree(GameObject* object, std::vector<GameObject*>& out) const {
  // Parent before children, depth first: A with children B and D, and C under B, gives A, B, C, D.
  // DestroyNow relies on this order when it frees the list backwards.
  out.push_back(object);
  for (GameObject* child : object->_children) CollectTree(child, out);
}

void Engine::RunUpdatePass() {
  Scratch<GameObject*> order;
  for (GameObject* root : _roots) CollectTree(root, *order);
  Scratch<std::uint64_t> ids;
  ids->reserve(order->size());
  for (GameObject* o : order) ids->push_back(o->_id);

  // Start for every component not yet started, then Update; objects and components
  // removed on the way are skipped, ones added wait for the next frame. Until something
  // is destroyed the collected pointers stand; after that each is looked up again.
  const std::uint64_t destroys = _destroyCount;
  const auto find = [&](std::size_t n) { return _destroyCount == destroys ? (*order)[n] : FindById((*ids)[n]); };
  // Pass 0 sends the Starts of the whole list before pass 1 sends the first Update. A component
  // enabled after pass 0 went by it is not started yet, so pass 1 skips it and its Start comes
  // next frame.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t n = 0; n < ids->size(); ++n) {
      GameObject* o = find(n);
      if (!o || !o->activeInHierarchy()) continue;
      const std::size_t count = o->_components.size();
      for (std::size_t i = 0; i < count && i < o->_components.size(); ++i) {
        Component& c = *o->_components[i];
        if (!c._enabled || !c._awoken) continue;
        if (pass == 0) {
          if (!c._started) {
            c._started = true;
            c.Start();
          }
        } else if (c._started) {
          c.Update();
        }
        // The callback may have freed o, so the lookup must come before o is read again.
        if (!find(n) || !o->activeInHierarchy()) break;
      }
    }
  }
}

void Engine::RunStep(FrameStep step) {
  if (Module* m = FindModule(step)) m->Step();
  // Systems added or removed by one of them count from the next step on.
  Scratch<std::shared_ptr<const System>> snapshot;
  for (const auto& s : _systems) {
    // Sharing the function keeps it alive through its own call, even when it removes itself from
    // _systems.
    if (s.step == step) snapshot->push_back(s.system);
  }
  for (const auto& system : snapshot) (*system)();
}

Module* Engine::FindModule(FrameStep step) const {
  for (const auto& [s, m] : _modules) {
    if (s == step) return m.get();
  }
  return nullptr;
}

void Engine::ThrowNoModule() { throw std::logic_error("this frame step has no module"); }

int Engine::AddSystem(FrameStep step, System system) {
  const int id = _nextSystemId++;
  _systems.push_back({id, step, std::make_shared<const System>(std::move(system))});
  return id;
}

void Engine::RemoveSystem(int id) {
  _systems.erase(std::remove_if(_systems.begin(), _systems.end(), [id](const auto& s) { return s.id == id; }),
                 _systems.end());
}

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
  const std::uint64_t id = _nextId++;
  auto owned = std::make_unique<GameObject>(*this, std::move(name), id);
  GameObject* object = owned.get();
  _objects.emplace(id, std::move(owned));
  // A parent whose destruction has begun takes no children: DestroyNow has already listed its
  // tree, so a late child would be left behind with a dangling _parent. It becomes a root of the
  // active scene instead.
  if (parent && !parent->_destroyed) {
    object->_parent = parent;
    parent->_children.push_back(object);
  } else {
    object->_scene = _activeScene;
    _roots.push_back(object);
  }
  return object;
}

void Engine::Destroy(GameObject* object, float delaySeconds) {
  if (!object || object->_destroyed) return;
  // Minus infinity is due at the next destroy pass whatever the clock says. A delay of 0.5 asked
  // for at game time 10 is due from 10.5 on.
  const double at = delaySeconds > 0 ? _clock.time + delaySeconds : -std::numeric_limits<double>::infinity();
  // The id is kept, not the pointer, so a second request, or one for an object already gone, finds
  // nothing later and does no harm.
  _pendingDestroys.push_back({object->_id, at});
}

void Engine::DestroyImmediate(GameObject* object) { DestroyNow(object); }

void Engine::RunDestroyPass() {
  std::vector<std::uint64_t> due;
  auto it = std::remove_if(_pendingDestroys.begin(), _pendingDestroys.end(), [&](const PendingDestroy& p) {
    if (p.at <= _clock.time + 1e-9) {
      due.push_back(p.id);
      return true;
    }
    return false;
  });
  // The due entries leave the list before any OnDestroy runs, because that callback may call
  // Destroy and grow the list. Such new requests wait for the next frame's pass.
  _pendingDestroys.erase(it, _pendingDestroys.end());
  for (std::uint64_t id : due) DestroyNow(FindById(id));
}

void Engine::DestroyNow(GameObject* object) {
  if (!object || object->_destroyed) return;
  // Raised before anything is freed, which turns a running update pass from its stored pointers to
  // lookups by id.
  ++_destroyCount;
  std::vector<GameObject*> tree;
  CollectTree(object, tree);
  std::vector<bool> wasActive;
  wasActive.reserve(tree.size());
  // Noted before the next loop, since activeInHierarchy returns false once _destroyed is set.
  for (GameObject* o : tree) wasActive.push_back(o->activeInHierarchy());
  // The whole tree is marked before the first callback, so a callback that destroys one of these
  // objects again returns at once instead of freeing it under this loop.
  for (GameObject* o : tree) o->_destroyed = true;
  for (std::size_t i = 0; i < tree.size(); ++i) {
    GameObject* o = tree[i];
    _scheduler.StopOwnedBy(o->_id);
    if (wasActive[i]) {
      for (std::size_t k = 0; k < o->_components.size(); ++k) o->SendDisable(*o->_components[k]);
    }
    for (std::size_t k = 0; k < o->_components.size(); ++k) {
      // A component that was never active has had no Awake, so it gets no OnDestroy either.
      if (o->_components[k]->_awoken) o->_components[k]->OnDestroy();
    }
    *o->_alive = false;
  }
  if (object->_parent) {
    auto& siblings = object->_parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
    object->_parent = nullptr;
  } else {
    RemoveRoot(object);
  }
  // Children first, so no object outlives the parent pointer it holds.
  for (auto rit = tree.rbegin(); rit != tree.rend(); ++rit) _objects.erase((*rit)->_id);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // The scene is read from the root, so passing a child keeps its whole tree.
  GameObject* root = object;
  while (root->_parent) root = root->_parent;
  root->_scene = 0;
}

void Engine::DestroySceneObjects(int sceneHandle) {
  const auto roots = _roots;
  for (GameObject* root : roots) {
    if (root->_scene == sceneHandle) DestroyNow(root);
  }
}

GameObject* Engine::Find(std::string_view name) const {
  std::vector<GameObject*> all;
  for (GameObject* root : _roots) CollectTree(root, all);
  // Among objects of the same name the first active one in tree order wins. The full list is built
  // on each call, so the cost grows with the scene.
  for (GameObject* o : all) {
    if (o->_name == name && o->activeInHierarchy()) return o;
  }
  return nullptr;
}

GameObject* Engine::FindById(std::uint64_t id) const {
  auto it = _objects.find(id);
  return it == _objects.end() ? nullptr : it->second.get();
}

void Engine::AddRoot(GameObject* object) { _roots.push_back(object); }

void Engine::RemoveRoot(GameObject* object) {
  _roots.erase(std::remove(_roots.begin(), _roots.end(), object), _roots.end());
}

namespace Time {
// These views go through Engine::Current(), so they throw when no engine exists.
float deltaTime() { return Engine::Current().clock().deltaTime; }
float unscaledDeltaTime() { return Engine::Current().clock().unscaledDeltaTime; }
double time() { return Engine::Current().clock().time; }
// The sum of the frame durations given to Tick, so it does not move within a frame.
double realtimeSinceStartup() { return Engine::Current().clock().unscaledTime; }
float timeScale() { return Engine::Current().clock().timeScale; }
void SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }
std::uint64_t frameCount() { return Engine::Current().clock().frameCount; }
}  // namespace Time

}  // namespace platform
