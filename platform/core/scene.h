// Scenes are code: a registered builder makes a scene's objects. Loading completes on
// a later frame (step 2 of the frame order): a single load first destroys every object
// that does not survive scene changes and unloads the other scenes; an additive load
// keeps them. Objects a builder creates belong to the scene being built.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/event.h"

namespace platform {

class GameObject;

enum class LoadSceneMode { Single, Additive };

struct Scene {
  int handle = -1;  // 0 is the surviving scene, never loaded or unloaded
  std::string name;
  bool IsValid() const { return handle > 0; }
  bool operator==(const Scene&) const = default;
};

// Progress of a load or unload; done on the frame it completes.
class AsyncOperation {
 public:
  bool isDone() const { return _done; }
  float progress() const { return _done ? 1.0f : 0.0f; }
  Event<>& completed() { return _completed; }
  // The loaded scene, once done (loads only).
  const Scene& scene() const { return _scene; }

 private:
  friend struct SceneManagerAccess;
  bool _done = false;
  Scene _scene;
  Event<> _completed;
};

namespace SceneManager {

using Builder = std::function<void(const Scene&)>;

// Process-wide: scenes are registered once at start-up and by tests.
void Register(const std::string& name, Builder builder);
bool IsRegistered(const std::string& name);

// Returns none (and logs) for an unregistered name.
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

std::optional<Scene> GetSceneByName(const std::string& name);
Scene GetActiveScene();
bool SetActiveScene(const Scene& scene);
std::vector<Scene> LoadedScenes();
std::vector<GameObject*> GetRootObjects(const Scene& scene);

Event<Scene, LoadSceneMode>& sceneLoaded();
Event<Scene>& sceneUnloaded();

}  // namespace SceneManager

// Templates are registered factories that make a fresh copy of a piece each call.
namespace Templates {

using Factory = std::function<GameObject*(GameObject* parent)>;

void Register(const std::string& name, Factory factory);
bool Has(const std::string& name);
// A new copy under `parent` (or at the root), or none (logged) for an unknown name.
GameObject* Instantiate(const std::string& name, GameObject* parent = nullptr);

}  // namespace Templates

// A reference to a template, as scene content holds it.
struct Template {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
  GameObject* Instantiate(GameObject* parent = nullptr) const { return Templates::Instantiate(name, parent); }
};

}  // namespace platform
