#pragma once
// Base of everything that lives on a GameObject and is called by the engine. The GameObject
// owns its components; the Scene calls the hooks in the order documented on Scene.
// Every concrete component starts its body with ENGINE_COMPONENT(ClassName), which gives it a
// type name, copying, and tells the engine which per-frame hooks it overrides.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
namespace physics {
class Collider;
}

enum ComponentHook : unsigned {
  HookNone = 0,
  HookUpdate = 1u << 0,
  HookLateUpdate = 1u << 1,
};

class Component : public Object, public TaskOwner {
 public:
  Component() = default;
  // A copy keeps the fields and the enabled flag, not the owner or the lifecycle state.
  Component(const Component& other) : Object(other), TaskOwner(), _enabled(other._enabled) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  virtual std::string_view TypeName() const = 0;
  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual unsigned Hooks() const = 0;
  // Names every serialized field once (see FieldVisitor).
  virtual void VisitFields(FieldVisitor& /*visitor*/) {}

  GameObject& GetGameObject() const { return *_gameObject; }
  Transform& GetTransform() const;
  Scene* GetScene() const;
  const std::string& Name() const;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled, on an object that is active in a scene, and not destroyed.
  bool IsActiveAndEnabled() const { return _enableCalled; }
  bool IsDestroying() const { return _destroyed; }

  template <class T>
  T* GetComponent() const;

  // Runs the task's first step now; the rest runs once per frame until it ends, the object is
  // deactivated or destroyed. The handle tells how it ended (succeeded, failed, aborted by a
  // deactivation or destruction); a caller may drop it, poll it, or co_await Ended(handle).
  // Throws std::logic_error on an inactive object.
  TaskHandle StartTask(Task task);
  void StopAllTasks();

  std::string DescribeTaskOwner() const override;

  // Trigger contacts, reported by the physics service to the components of both objects.
  virtual void OnTriggerEnter(physics::Collider& /*other*/) {}
  virtual void OnTriggerStay(physics::Collider& /*other*/) {}
  virtual void OnTriggerExit(physics::Collider& /*other*/) {}

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* _gameObject = nullptr;
  bool _enabled = true;
  // Lifecycle state, advanced only by the Scene.
  bool _awoken = false;
  bool _enableCalled = false;
  bool _started = false;
  bool _destroyed = false;      // Destroy was called: no more hooks, gone at the end of the frame
  bool _destroyCalled = false;
  unsigned _hooks = 0;
  std::size_t _updateSlot = SIZE_MAX;
  std::size_t _lateUpdateSlot = SIZE_MAX;
};

}  // namespace engine

// Inside the class body of every concrete component:  ENGINE_COMPONENT(Joystick_UI)
// A hook counts as overridden when the class or one of its bases (other than Component)
// declares it, so the engine calls only the Update and LateUpdate hooks that exist.
#define ENGINE_COMPONENT(Type)                                                                     \
 public:                                                                                           \
  static constexpr std::string_view StaticTypeName = #Type;                                        \
  std::string_view TypeName() const override { return StaticTypeName; }                            \
  std::unique_ptr<::engine::Component> Clone() const override { return std::make_unique<Type>(*this); } \
  unsigned Hooks() const override {                                                                \
    using BaseHook = void (::engine::Component::*)();                                              \
    return (std::is_same_v<decltype(&Type::Update), BaseHook> ? 0u : ::engine::HookUpdate) |       \
           (std::is_same_v<decltype(&Type::LateUpdate), BaseHook> ? 0u : ::engine::HookLateUpdate); \
  }

// Component's templates (GetComponent, reference kinds) need the whole GameObject; including
// it here, after Component is complete, lets every component file include just this header.
#include "engine/core/GameObject.h"
