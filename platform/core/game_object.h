// Scene objects and their components.
//
// Lifecycle of a component, in order:
//   Awake      when it is added, or when its object first becomes active in the hierarchy
//   OnEnable   each time it becomes enabled and active in the hierarchy (after Awake)
//   Start      once, in the frame pass before its first Update
//   Update     once per frame while enabled and active in the hierarchy
//   OnDisable  each time it stops being enabled and active
//   OnDestroy  when it or its object is destroyed (after OnDisable)
// Parents run their callbacks before their children; siblings in child order.
//
// Destroy() takes effect at the end of the frame (or after a delay); until then the
// object still exists. Weak references (ObjectRef) tell whether an object still lives.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/routine.h"
#include "platform/core/transform.h"

namespace platform {

class GameObject;
class Engine;

class Component {
 public:
  virtual ~Component() = default;

  GameObject& gameObject() const { return *_gameObject; }
  Transform& transform() const;

  bool enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Starts a timed sequence owned by this component's object.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(const Coroutine& handle);
  void StopAllCoroutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* _gameObject = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _enabledNotified = false;  // OnEnable sent without a matching OnDisable
};

// A weak reference to a scene object or one of its components.
template <typename T>
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(T* object);  // NOLINT: implicit on purpose, like a pointer
  T* get() const { return IsAlive() ? _ptr : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return IsAlive(); }
  bool IsAlive() const { return _ptr != nullptr && !_alive.expired() && *_alive.lock(); }

 private:
  T* _ptr = nullptr;
  std::weak_ptr<bool> _alive;
};

class GameObject {
 public:
  GameObject(Engine& engine, std::string name, std::uint64_t id);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  std::uint64_t id() const { return _id; }
  // The rendering layer by name ("Default", "UI"): what a camera or canvas draws is
  // picked by it. New objects are on "Default".
  const std::string& layer() const { return _layer; }
  void SetLayer(std::string layer) { _layer = std::move(layer); }
  Engine& engine() const { return _engine; }
  Transform& transform() { return _transform; }
  const Transform& transform() const { return _transform; }

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool IsDestroyed() const { return _destroyed; }

  // Hierarchy. SetParent keeps the local transform unless worldPositionStays is true.
  GameObject* parent() const { return _parent; }
  void SetParent(GameObject* parent, bool worldPositionStays = false);
  const std::vector<GameObject*>& children() const { return _children; }
  // Place among the parent's children (roots: 0); drawing and walks follow child order.
  std::size_t GetSiblingIndex() const;
  // Moves it to `index` among its siblings (clamped to the last place). Roots stay put.
  void SetSiblingIndex(std::size_t index);
  GameObject* FindChild(std::string_view name) const;  // direct children, by name
  // Finds by path ("A/B/C") among descendants.
  GameObject* FindByPath(std::string_view path) const;

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : _components) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  // This object first, then its descendants depth first. Inactive ones are included
  // when includeInactive is true.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : _children) {
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : _components) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (GameObject* child : _children) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

  Coroutine StartCoroutine(Routine routine);
  void StopAllCoroutines();

  // The scene the object belongs to (its root's scene); 0 = the surviving scene.
  int sceneHandle() const;

  const std::shared_ptr<bool>& aliveToken() const { return _alive; }

 private:
  friend class Engine;
  friend class Component;
  void Attach(std::unique_ptr<Component> component);
  void RefreshActive(bool wasActive);
  void SendEnable(Component& c);
  void SendDisable(Component& c);

  Engine& _engine;
  std::string _name;
  std::string _layer = "Default";
  std::uint64_t _id;
  Transform _transform;
  GameObject* _parent = nullptr;
  std::vector<GameObject*> _children;
  std::vector<std::unique_ptr<Component>> _components;
  bool _activeSelf = true;
  bool _destroyed = false;  // destruction has begun
  int _scene = 0;           // meaningful for root objects
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

template <typename T>
ObjectRef<T>::ObjectRef(T* object) : _ptr(object) {
  if (!object) return;
  if constexpr (std::is_base_of_v<GameObject, T>) {
    _alive = object->aliveToken();
  } else {
    _alive = object->gameObject().aliveToken();
  }
}

}  // namespace platform
