#pragma once
// The scene: owns the root objects and runs every component hook, the frame tasks and the
// deferred destruction. The Application calls the frame steps in this order each frame:
//   BeginFrame, RunStarts, RunUpdates (Start for components not yet started, then Update in
//   the order the components were last enabled), ResumeTasks, RunLateUpdates, FlushDestroyed.
//
// Lifecycle rules:
// - A component gets Awake the first time its object is active in a scene, then OnEnable
//   when it is enabled there; Start once, before its first Update.
// - Loading (AddLoaded) runs Awake and OnEnable for every active object first, then Start
//   for all, so every singleton is published before any Start runs.
// - Activating runs OnEnable parents before children; deactivating runs OnDisable children
//   before parents, and ends the frame tasks of the object's components.
// - Destroy is deferred to FlushDestroyed: OnDisable, then OnDestroy, then the memory goes and
//   weak references read empty. Objects that those hooks create under the dying object go
//   with it, and get their own OnDisable and OnDestroy first.
// - Hooks may change the tree: every walk uses a snapshot and re-checks each component's
//   state just before calling it, so no hook runs twice or on a dead component.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"
#include "engine/tasks/TaskScheduler.h"

namespace engine {

class Scene {
 public:
  explicit Scene(std::string name = "Scene");
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return _name; }

  GameObject& CreateObject(std::string name);
  // Makes a detached object a root of this scene; its hooks start at once when it is active.
  GameObject& Add(std::unique_ptr<GameObject> root);
  // Adds a loaded set of roots: Awake and OnEnable for all of them, then Start for all.
  void AddLoaded(std::vector<std::unique_ptr<GameObject>> roots);

  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return _roots; }
  // The first root with this name, or nullptr; "Root/Child/Leaf" walks down from a root.
  GameObject* Find(std::string_view path) const;

  void Destroy(GameObject& object);
  void Destroy(Component& component);

  // Frame steps (see the order above). BeginFrame sets the clock that frame tasks started or
  // resumed in this frame measure their waits by.
  void BeginFrame(std::uint64_t frame, double time) { _tasks.SetClock(frame, time); }
  void RunStarts();
  void RunUpdates();
  void ResumeTasks() { _tasks.Resume(); }
  void RunLateUpdates();
  void FlushDestroyed();

  TaskScheduler& Tasks() { return _tasks; }

 private:
  friend class GameObject;
  friend class Component;

  struct HookList {
    std::vector<Component*> Entries;  // nullptr marks a component that left; compacted later
    std::size_t Holes = 0;
  };

  // Called by GameObject when its place, active flag or components change.
  void SyncSubtree(GameObject& root);
  void SyncComponent(Component& component);
  void AdoptRoot(std::unique_ptr<GameObject> root, std::size_t index);
  std::unique_ptr<GameObject> ReleaseRoot(GameObject& root);

  void AddHooks(Component& component);
  void RemoveHooks(Component& component);
  static void AddTo(HookList& list, Component& component, std::size_t& slot);
  static void Compact(HookList& list, std::size_t Component::*slot);
  template <class Hook>
  void RunHookList(HookList& list, std::size_t Component::*slot, Hook hook);

  // Rounds of hooks a teardown runs for objects its own hooks create, before it gives up.
  static constexpr int MaxTearDownRounds = 16;
  void TearDown(GameObject& object);
  static bool OwesTearDownHooks(const GameObject& object);
  void RunTearDownRound(GameObject& object);
  void ForgetSubtree(GameObject& object);
  void TearDown(Component& component);
  void CallGuarded(Component& component, std::string_view hook, void (Component::*method)());

  std::string _name;
  std::vector<std::unique_ptr<GameObject>> _roots;
  HookList _updateList;
  HookList _lateUpdateList;
  int _hookWalkDepth = 0;
  std::vector<Weak<Component>> _pendingStart;
  std::vector<Weak<GameObject>> _destroyObjects;
  std::vector<Weak<Component>> _destroyComponents;
  // Snapshots for tree walks, one buffer per nesting depth, reused from frame to frame.
  std::vector<std::unique_ptr<std::vector<Weak<GameObject>>>> _scratch;
  std::size_t _scratchDepth = 0;
  TaskScheduler _tasks;
};

}  // namespace engine
