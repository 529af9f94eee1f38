/*
 * Turns changes of the enabled flag, the active flag and the parent into component callbacks.
 * SetActive and SetParent note whether the object was active, make the change, then pass the old
 * state to RefreshActive, which compares it with the new one and goes down the tree. SendEnable
 * and SendDisable use _enabledNotified to keep OnEnable and OnDisable in turn, so callers may ask
 * for either twice. Sequences are started and stopped through the engine's scheduler.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace platform {

Transform& Component::transform() const { return _gameObject->transform(); }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  // Here only the flag changes; RefreshActive reads it when the object becomes active and sends
  // OnEnable then.
  if (!_gameObject || !_gameObject->activeInHierarchy() || !_awoken) return;
  if (enabled) {
    _gameObject->SendEnable(*this);
  } else {
    _gameObject->SendDisable(*this);
  }
}

bool Component::isActiveAndEnabled() const {
  return _enabled && _gameObject && _gameObject->activeInHierarchy();
}

Coroutine Component::StartCoroutine(Routine routine) { return _gameObject->StartCoroutine(std::move(routine)); }
void Component::StopCoroutine(const Coroutine& handle) { _gameObject->engine().scheduler().Stop(handle); }
void Component::StopAllCoroutines() { _gameObject->StopAllCoroutines(); }

GameObject::GameObject(Engine& engine, std::string name, std::uint64_t id)
    : _engine(engine), _name(std::move(name)), _id(id), _transform(*this) {}

GameObject::~GameObject() { *_alive = false; }

bool GameObject::activeInHierarchy() const {
  // Nothing is cached: the walk up the parents makes an object inactive as soon as one ancestor is
  // switched off or being destroyed.
  if (_destroyed || !_activeSelf) return false;
  return _parent == nullptr || _parent->activeInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active || _destroyed) return;
  const bool wasActive = activeInHierarchy();
  _activeSelf = active;
  RefreshActive(wasActive);
}

void GameObject::RefreshActive(bool wasActive) {
  const bool nowActive = activeInHierarchy();
  if (wasActive != nowActive) {
    // Index loops: a callback may add components.
    for (std::size_t i = 0; i < _components.size(); ++i) {
      Component& c = *_components[i];
      if (nowActive) {
        if (!c._awoken) {
          // Set before the call, so switching the object off and on inside Awake does not run
          // Awake again.
          c._awoken = true;
          c.Awake();
        }
        if (c._enabled) SendEnable(c);
      } else {
        SendDisable(c);
      }
    }
    // Sequences stop with their object's deactivation.
    if (!nowActive) _engine.scheduler().StopOwnedBy(_id);
  }
  const auto kids = _children;
  // The child's own flag has not changed, so its old state is the parent's old state and that
  // flag. A child switched off itself gives false before and after and hears nothing. One made by
  // a callback above is visited too, but its flags stop a second Awake or OnEnable.
  for (GameObject* child : kids) child->RefreshActive(wasActive && child->_activeSelf);
}

void GameObject::SendEnable(Component& c) {
  if (c._enabledNotified) return;
  // Set before the call, so a component that disables itself inside OnEnable still gets its
  // OnDisable.
  c._enabledNotified = true;
  c.OnEnable();
}

void GameObject::SendDisable(Component& c) {
  if (!c._enabledNotified) return;
  c._enabledNotified = false;
  c.OnDisable();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c._gameObject = this;
  // Owner and list entry are in place before Awake, which may use gameObject() or look for this
  // component. The reference c stays valid if the list grows, as the component itself does not
  // move.
  _components.push_back(std::move(component));
  if (activeInHierarchy()) {
    c._awoken = true;
    c.Awake();
    // Asked again because Awake may have disabled the component or deactivated the object.
    if (c._enabled && activeInHierarchy()) SendEnable(c);
  }
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == _parent || parent == this) return;
  // A loop in the hierarchy would make the walks up and down the tree endless.
  for (GameObject* p = parent; p; p = p->_parent) {
    if (p == this) {
      Log::Error("cannot parent " + _name + " under its own descendant");
      return;
    }
  }
  // World values are read while the old parent still applies.
  const glm::vec3 worldPos = _transform.position();
  const glm::quat worldRot = _transform.rotation();
  const glm::vec3 worldScale = _transform.lossyScale();
  const bool wasActive = activeInHierarchy();

  if (_parent) {
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  } else {
    _engine.RemoveRoot(this);
  }
  _parent = parent;
  if (parent) {
    parent->_children.push_back(this);
  } else {
    // An object that becomes a root joins the scene active now, whichever scene its old root was
    // in.
    _scene = _engine.activeScene();
    _engine.AddRoot(this);
  }
  if (worldPositionStays) {
    _transform.SetPosition(worldPos);
    _transform.SetRotation(worldRot);
    const glm::vec3 parentScale = parent ? parent->transform().lossyScale() : glm::vec3(1.0f);
    // World scale 6 under a parent of scale 2 gives a local scale of 3, axis by axis.
    _transform.SetLocalScale(worldScale / parentScale);
  }
  // A move between two active parents sends no callbacks; one to an inactive parent sends
  // OnDisable.
  RefreshActive(wasActive);
}

std::size_t GameObject::GetSiblingIndex() const {
  if (!_parent) return 0;
  const auto& siblings = _parent->_children;
  return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void GameObject::SetSiblingIndex(std::size_t index) {
  if (!_parent) return;
  auto& siblings = _parent->_children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  // Clamped after the removal: with four siblings, index 9 becomes 3, the last place.
  index = std::min(index, siblings.size());
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (GameObject* child : _children) {
    if (child->_name == name) return child;
  }
  return nullptr;
}

GameObject* GameObject::FindByPath(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty() && at) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    at = at->FindChild(part);
    // For "A/B/C" this leaves "B/C" once A is found. A missing part ends the loop with null, and
    // an empty path returns this object itself.
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(at);
}

Coroutine GameObject::StartCoroutine(Routine routine) { return _engine.scheduler().Start(*this, std::move(routine)); }
void GameObject::StopAllCoroutines() { _engine.scheduler().StopOwnedBy(_id); }

int GameObject::sceneHandle() const {
  const GameObject* root = this;
  while (root->_parent) root = root->_parent;
  // A child's own _scene may be out of date, so only the root's counts.
  return root->_scene;
}

}  // namespace platform
