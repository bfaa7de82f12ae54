#pragma once
// A scene object: name, layer, active flag, transform, components and children. A parent owns
// its children and the Scene owns the roots; an object that belongs to no scene (a loaded
// template) never has its hooks called. Moving an object to another parent moves ownership.
// Tree changes made from inside hooks are safe: the engine walks snapshots and re-checks
// each component's state before calling it.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Weak.h"

namespace engine {

class Scene;

class GameObject final : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  int Layer() const { return _layer; }
  void SetLayer(int layer);  // 0..31, else std::out_of_range

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);
  // Active in the hierarchy, in a scene, and not being destroyed: its hooks run.
  bool IsLive() const { return _scene != nullptr && _activeInHierarchy && !_destroyed; }
  bool IsDestroying() const { return _destroyRequested || _destroyed; }

  Transform& GetTransform() { return _transform; }
  const Transform& GetTransform() const { return _transform; }
  Scene* GetScene() const { return _scene; }

  // Hierarchy.
  GameObject* Parent() const { return _parent; }
  const std::vector<std::unique_ptr<GameObject>>& Children() const { return _children; }
  std::size_t ChildCount() const { return _children.size(); }
  // Room for `count` children, so objects attached and detached all the time (a fighter's
  // floating numbers) do not grow the list mid-game.
  void ReserveChildren(std::size_t count) { _children.reserve(count); }
  GameObject& Child(std::size_t index) const { return *_children.at(index); }
  // The first direct child with this name, or nullptr.
  GameObject* FindChild(std::string_view name) const;
  // A descendant by a "/"-separated path of names ("Body/Hand_R"), or nullptr.
  GameObject* Find(std::string_view path) const;
  bool IsAncestorOf(const GameObject& other) const;

  GameObject& CreateChild(std::string name);
  // Takes ownership of a detached object and puts it under this one, keeping its local values.
  GameObject& AddChild(std::unique_ptr<GameObject> child);
  // Moves this object under `parent` (nullptr: a root of its scene). With worldPositionStays
  // the world position, rotation and scale are kept, otherwise the local ones.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  // Takes this object out of its parent or scene and hands it to the caller.
  std::unique_ptr<GameObject> Detach();

  // Components.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    AddComponent(std::move(component));
    return added;
  }
  Component& AddComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

  template <class T>
  T* GetComponent() const {
    for (const auto& component : _components) {
      if (component->IsDestroying()) continue;
      if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
    }
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& component : _components) {
      if (component->IsDestroying()) continue;
      if (auto* typed = dynamic_cast<T*>(component.get())) out.push_back(typed);
    }
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    GetComponents(found);
    return found;
  }
  // Depth first, this object first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (const auto& child : _children) {
      if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return;
    GetComponents(out);
    for (const auto& child : _children) child->GetComponentsInChildren(out, includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    GetComponentsInChildren(found, includeInactive);
    return found;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* object = this; object != nullptr; object = object->_parent) {
      if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
  }

 private:
  friend class Scene;
  friend class Transform;

  void AdoptChild(std::unique_ptr<GameObject> child, std::size_t index);
  std::unique_ptr<GameObject> ReleaseChild(GameObject& child);
  void RefreshActiveInHierarchy();
  void SetSceneRecursive(Scene* scene);

  std::string _name;
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _destroyRequested = false;  // Destroy was called; it happens at the end of the frame
  bool _destroyed = false;         // being torn down now
  Scene* _scene = nullptr;
  GameObject* _parent = nullptr;
  Transform _transform{*this};
  std::vector<std::unique_ptr<GameObject>> _children;
  std::vector<std::unique_ptr<Component>> _components;
};

template <class T>
T* Component::GetComponent() const {
  return _gameObject->GetComponent<T>();
}

template <class T>
const ReferenceKind& ReferenceKindOf() {
  static const ReferenceKind kind = [] {
    ReferenceKind made{};
    if constexpr (std::is_same_v<T, GameObject>) {
      made.TypeName = "GameObject";
      made.PickOn = [](GameObject& gameObject) -> Object* { return &gameObject; };
    } else {
      if constexpr (requires { T::StaticTypeName; }) made.TypeName = T::StaticTypeName;
      else made.TypeName = "Component";
      made.PickOn = [](GameObject& gameObject) -> Object* { return gameObject.GetComponent<T>(); };
    }
    made.Accepts = [](Object& object) { return dynamic_cast<T*>(&object) != nullptr; };
    return made;
  }();
  return kind;
}

}  // namespace engine
