/*
 * Changes the tree of scene objects while keeping ownership, transform links, scene pointers and
 * active flags in step. A move takes the owning pointer out with ReleaseChild or the scene's
 * ReleaseRoot, puts it back with AdoptChild or AdoptRoot, then passes the scene pointer down the
 * subtree and refreshes the flags. Inside a scene that last step is Scene::SyncSubtree, which also
 * calls component hooks; outside one it is RefreshActiveInHierarchy, which calls none.
 */
#include "engine/core/GameObject.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name) : _name(std::move(name)) {}

GameObject::~GameObject() {
  // Children and components go with their owner; none of them is in a scene any more.
  _children.clear();
  // Cleared by hand to fix the order: left to the language, members go in reverse order of
  // declaration, so the components would go before the children.
  _components.clear();
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) throw std::out_of_range(fmt::format("layer {} of '{}' is not in 0..31", layer, _name));
  _layer = layer;
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  if (_scene) {
    _scene->SyncSubtree(*this);
  } else {
    RefreshActiveInHierarchy();
  }
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (const auto& child : _children) {
    if (child->_name == name) return child.get();
  }
  return nullptr;
}

// For "Body/Hand_R" the first turn looks up "Body" and leaves "Hand_R"; the second finds no slash,
// takes the whole rest and leaves an empty path, which ends the loop. An empty path returns this
// object itself. With siblings of the same name the first one is followed, without going back to
// try the others.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    current = current->FindChild(head);
    if (current == nullptr) return nullptr;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(current);
}

// The walk starts at the parent of `other`, so an object is not its own ancestor; SetParent tests
// that case separately.
bool GameObject::IsAncestorOf(const GameObject& other) const {
  for (const GameObject* object = other._parent; object != nullptr; object = object->_parent) {
    if (object == this) return true;
  }
  return false;
}

GameObject& GameObject::CreateChild(std::string name) { return AddChild(std::make_unique<GameObject>(std::move(name))); }

GameObject& GameObject::AddChild(std::unique_ptr<GameObject> child) {
  if (!child) throw std::invalid_argument(fmt::format("AddChild to '{}' was given no object", _name));
  if (child->_parent != nullptr || child->_scene != nullptr) {
    throw std::logic_error(fmt::format("AddChild: '{}' already has an owner; use SetParent", child->_name));
  }
  GameObject& added = *child;
  AdoptChild(std::move(child), _children.size());
  // The scene pointer must be set before the sync, because IsLive reads it to decide whether hooks
  // run.
  added.SetSceneRecursive(_scene);
  if (_scene) {
    _scene->SyncSubtree(added);
  } else {
    added.RefreshActiveInHierarchy();
  }
  return added;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  // A null parent without a scene is let through here so that it reaches the error below instead
  // of passing as no change.
  if (parent == _parent && (parent != nullptr || _scene != nullptr)) return;
  if (parent == this || (parent && IsAncestorOf(*parent))) {
    throw std::invalid_argument(fmt::format("SetParent would make '{}' a descendant of itself", _name));
  }
  Scene* const oldScene = _scene;
  Scene* const newScene = parent ? parent->_scene : oldScene;
  if (parent == nullptr && oldScene == nullptr) {
    throw std::logic_error(fmt::format("'{}' belongs to no scene and cannot become a root", _name));
  }
  // One side may be null: a child can move between a scene and a detached tree, but not from one
  // scene to another.
  if (oldScene && newScene && oldScene != newScene) {
    throw std::logic_error(fmt::format("'{}' cannot move between scenes", _name));
  }
  if (_parent == nullptr && oldScene == nullptr) {
    throw std::logic_error(fmt::format("'{}' is owned by its creator; give it a parent with AddChild", _name));
  }

  // World values depend on the chain of parents, so they are read before the release breaks that
  // chain.
  const Vector3 worldPosition = _transform.Position();
  const Quaternion worldRotation = _transform.Rotation();
  const Vector3 worldScale = _transform.LossyScale();

  // The checks above throw before anything is changed. They also guarantee that an object without
  // a parent has a scene here.
  std::unique_ptr<GameObject> self = _parent ? _parent->ReleaseChild(*this) : oldScene->ReleaseRoot(*this);
  if (parent) {
    parent->AdoptChild(std::move(self), parent->_children.size());
  } else {
    newScene->AdoptRoot(std::move(self), newScene->Roots().size());
  }
  if (worldPositionStays) {
    _transform.SetPosition(worldPosition);
    _transform.SetRotation(worldRotation);
    // Local scale is the world scale divided per axis by the parent's: world 6 under a parent of 2
    // becomes local 3.
    const Vector3 parentScale = parent ? parent->_transform.LossyScale() : Vector3(1.0f);
    _transform.SetLocalScale(worldScale / parentScale);
  }
  SetSceneRecursive(newScene);
  // When the object leaves for a detached tree, the old scene does the sync, so its components
  // still get their OnDisable.
  if (Scene* scene = newScene ? newScene : oldScene) {
    scene->SyncSubtree(*this);
  } else {
    RefreshActiveInHierarchy();
  }
}

std::unique_ptr<GameObject> GameObject::Detach() {
  Scene* const oldScene = _scene;
  std::unique_ptr<GameObject> self;
  if (_parent) {
    self = _parent->ReleaseChild(*this);
  } else if (oldScene) {
    self = oldScene->ReleaseRoot(*this);
  } else {
    throw std::logic_error(fmt::format("'{}' is already detached", _name));
  }
  // Clearing the scene first makes IsLive false, so the sync below disables the components.
  // Meanwhile `self` keeps the object alive.
  SetSceneRecursive(nullptr);
  if (oldScene) oldScene->SyncSubtree(*this);
  RefreshActiveInHierarchy();
  return self;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
  if (!component) throw std::invalid_argument(fmt::format("AddComponent to '{}' was given no component", _name));
  if (component->_gameObject != nullptr) throw std::logic_error("a component can belong to one object only");
  Component& added = *component;
  added._gameObject = this;
  // The hook mask is read once, here; the scene later uses this stored value to choose the lists
  // the component joins.
  added._hooks = added.Hooks();
  _components.push_back(std::move(component));
  if (_scene) _scene->SyncComponent(added);
  return added;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child, std::size_t index) {
  GameObject& adopted = *child;
  _children.insert(_children.begin() + static_cast<std::ptrdiff_t>(std::min(index, _children.size())), std::move(child));
  adopted._parent = this;
  adopted._transform.AttachTo(&_transform);
}

std::unique_ptr<GameObject> GameObject::ReleaseChild(GameObject& child) {
  // The child must be in this list; callers get here through the child's own _parent.
  auto found = std::find_if(_children.begin(), _children.end(), [&](const auto& owned) { return owned.get() == &child; });
  // The pointer is moved out before the erase, which would otherwise delete the object.
  std::unique_ptr<GameObject> released = std::move(*found);
  _children.erase(found);
  child._parent = nullptr;
  child._transform.AttachTo(nullptr);
  return released;
}

void GameObject::RefreshActiveInHierarchy() {
  // Reads the parent's flag as already correct, so a refresh has to start at the topmost changed
  // object and go down.
  _activeInHierarchy = _activeSelf && (_parent == nullptr || _parent->_activeInHierarchy);
  for (const auto& child : _children) child->RefreshActiveInHierarchy();
}

void GameObject::SetSceneRecursive(Scene* scene) {
  // Stopping here relies on a subtree sharing one scene pointer.
  if (_scene == scene) return;
  _scene = scene;
  for (const auto& child : _children) child->SetSceneRecursive(scene);
}

}  // namespace engine
