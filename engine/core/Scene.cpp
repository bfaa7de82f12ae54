/*
 * Owns the root objects and drives the life of their components: Awake, OnEnable, Start, updates,
 * OnDisable and OnDestroy. SyncComponent compares the state a component should have with the hooks
 * it has already received and calls what is due; SyncSubtree applies that to a whole tree after a
 * change. Enabled components sit in hook lists that the update walks read, and Destroy queues work
 * that FlushDestroyed carries out. Hooks may change the tree at any point, so walks hold weak
 * handles or indices and look things up again after each call.
 */
#include "engine/core/Scene.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Hands out the scratch buffer of the current nesting depth and gives it back on exit, so
// hook-triggered walks inside walks never share a buffer and steady frames reuse memory.
class ScratchScope {
 public:
  ScratchScope(std::vector<std::unique_ptr<std::vector<Weak<GameObject>>>>& buffers, std::size_t& depth)
      : _depth(depth) {
    // The outer list holds pointers, so growing it for a deeper walk does not move the buffer an
    // outer walk is using.
    if (buffers.size() <= depth) buffers.push_back(std::make_unique<std::vector<Weak<GameObject>>>());
    _buffer = buffers[depth].get();
    _buffer->clear();
    ++_depth;
  }
  ~ScratchScope() { --_depth; }
  ScratchScope(const ScratchScope&) = delete;
  ScratchScope& operator=(const ScratchScope&) = delete;
  std::vector<Weak<GameObject>>& Buffer() { return *_buffer; }

 private:
  std::size_t& _depth;
  std::vector<Weak<GameObject>>* _buffer;
};

void CollectPreorder(GameObject& root, std::vector<Weak<GameObject>>& out) {
  // The handles are weak so that a node deleted by a hook reads as null later in the walk.
  out.emplace_back(&root);
  for (const auto& child : root.Children()) CollectPreorder(*child, out);
}

}  // namespace

Scene::Scene(std::string name) : _name(std::move(name)) {}

// Each TearDown takes its root out of the list, which ends the loop. Tasks are cancelled last
// because teardown hooks may still start some.
Scene::~Scene() {
  while (!_roots.empty()) TearDown(*_roots.back());
  _tasks.CancelAll();
}

GameObject& Scene::CreateObject(std::string name) { return Add(std::make_unique<GameObject>(std::move(name))); }

GameObject& Scene::Add(std::unique_ptr<GameObject> root) {
  if (!root) throw std::invalid_argument("Scene::Add was given no object");
  if (root->Parent() != nullptr || root->GetScene() != nullptr) {
    throw std::logic_error(fmt::format("'{}' already has an owner", root->Name()));
  }
  GameObject& added = *root;
  AdoptRoot(std::move(root), _roots.size());
  added.SetSceneRecursive(this);
  SyncSubtree(added);
  return added;
}

void Scene::AddLoaded(std::vector<std::unique_ptr<GameObject>> roots) {
  std::vector<GameObject*> added;
  added.reserve(roots.size());
  for (auto& root : roots) {
    if (!root) continue;
    added.push_back(root.get());
    AdoptRoot(std::move(root), _roots.size());
    added.back()->SetSceneRecursive(this);
  }
  // Hooks wait until all roots are adopted, so an Awake in the first root can already find the
  // last one.
  for (GameObject* root : added) SyncSubtree(*root);
  RunStarts();
}

GameObject* Scene::Find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const auto& root : _roots) {
    // The first root with a matching name decides: "A/B" searches that root for "B" and does not
    // try a second root named "A".
    if (root->Name() != head) continue;
    if (slash == std::string_view::npos) return root.get();
    return root->Find(path.substr(slash + 1));
  }
  return nullptr;
}

void Scene::Destroy(GameObject& object) {
  if (object.GetScene() != this) throw std::logic_error(fmt::format("'{}' is not in scene '{}'", object.Name(), _name));
  if (object._destroyRequested) return;
  // The object is only marked and queued; it stays live and keeps receiving hooks until
  // FlushDestroyed.
  object._destroyRequested = true;
  _destroyObjects.emplace_back(&object);
}

void Scene::Destroy(Component& component) {
  if (component.GetScene() != this) {
    throw std::logic_error(fmt::format("{} is not in scene '{}'", component.DescribeTaskOwner(), _name));
  }
  if (component._destroyed) return;
  component._destroyed = true;
  // OnDisable runs now, while OnDestroy and the deletion wait for FlushDestroyed.
  SyncComponent(component);  // a destroyed component stops receiving hooks at once
  _destroyComponents.emplace_back(&component);
}

void Scene::RunStarts() {
  // The size is read again on each turn, so components enabled by a Start are started in this same
  // call.
  for (std::size_t i = 0; i < _pendingStart.size(); ++i) {
    Component* component = _pendingStart[i].Get();
    // A component enabled, disabled and enabled again before its Start is queued twice; _started
    // stops the second entry. One that is disabled now is skipped and queued again when next
    // enabled.
    if (component == nullptr || component->_started || !component->_enableCalled) continue;
    component->_started = true;
    CallGuarded(*component, "Start", &Component::Start);
  }
  _pendingStart.clear();
}

void Scene::RunUpdates() {
  RunHookList(_updateList, &Component::_updateSlot, &Component::Update);
}

void Scene::RunLateUpdates() {
  RunHookList(_lateUpdateList, &Component::_lateUpdateSlot, &Component::LateUpdate);
}

template <class Hook>
void Scene::RunHookList(HookList& list, std::size_t Component::*slot, Hook hook) {
  // Compacting moves entries, which would make an outer walk skip or repeat components, so it
  // waits until no walk is running.
  if (_hookWalkDepth == 0 && list.Holes > 0) Compact(list, slot);
  ++_hookWalkDepth;
  // Components enabled during the walk are appended and wait for their Start next frame.
  const std::size_t count = list.Entries.size();
  // Walks by index because a hook may append to the list and move its storage.
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = list.Entries[i];
    // An entry is null when its component was disabled, possibly earlier in this same walk.
    if (component == nullptr || !component->_started) continue;
    CallGuarded(*component, hook == &Component::Update ? "Update" : "LateUpdate", hook);
  }
  --_hookWalkDepth;
}

void Scene::FlushDestroyed() {
  // Hooks run by a teardown may destroy more; keep going until nothing is left.
  while (!_destroyComponents.empty() || !_destroyObjects.empty()) {
    // Hooks may append to this queue while it is walked. An entry whose component is already gone
    // resolves to null.
    for (std::size_t i = 0; i < _destroyComponents.size(); ++i) {
      if (Component* component = _destroyComponents[i].Get()) TearDown(*component);
    }
    _destroyComponents.clear();
    for (std::size_t i = 0; i < _destroyObjects.size(); ++i) {
      if (GameObject* object = _destroyObjects[i].Get()) TearDown(*object);
    }
    _destroyObjects.clear();
  }
}

void Scene::SyncSubtree(GameObject& root) {
  ScratchScope scope(_scratch, _scratchDepth);
  std::vector<Weak<GameObject>>& nodes = scope.Buffer();
  CollectPreorder(root, nodes);
  // Flags first, so every hook below sees the final active state of the whole subtree.
  root.RefreshActiveInHierarchy();

  // Enabling runs parents before children.
  for (const Weak<GameObject>& node : nodes) {
    // The object and its component count are looked up again on each turn, since the last hook may
    // have deleted the object or added components.
    for (std::size_t i = 0;; ++i) {
      GameObject* object = node.Get();
      if (object == nullptr || i >= object->_components.size()) break;
      Component& component = *object->_components[i];
      if (object->IsLive() && !component._destroyed) SyncComponent(component);
    }
  }
  // Disabling runs children before parents.
  for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
    for (std::size_t i = 0;; ++i) {
      GameObject* object = node->Get();
      if (object == nullptr || i >= object->_components.size()) break;
      Component& component = *object->_components[i];
      // The opposite test to the first pass, made afresh because hooks there may have changed the
      // state.
      if (!object->IsLive() || component._destroyed) SyncComponent(component);
    }
  }
}

void Scene::SyncComponent(Component& component) {
  GameObject& object = *component._gameObject;
  // Tasks end when the object stops being live or the component is destroyed; clearing only the
  // component's own enabled flag leaves them running.
  if (!object.IsLive() || component._destroyed) _tasks.Cancel(component);
  // Awake does not look at _enabled, so a disabled component on a live object still gets it, once.
  if (object.IsLive() && !component._destroyed && !component._awoken) {
    component._awoken = true;
    CallGuarded(component, "Awake", &Component::Awake);
  }
  // Awake may have changed the state; decide afresh.
  const bool shouldBeEnabled = object.IsLive() && component._enabled && !component._destroyed;
  if (shouldBeEnabled == component._enableCalled) return;
  // Recorded before the hook runs, so a sync started from inside the hook sees the new state and
  // does not call it twice.
  component._enableCalled = shouldBeEnabled;
  if (shouldBeEnabled) {
    // Joined before OnEnable, so a component that disables itself there is taken out of the lists
    // again.
    AddHooks(component);
    if (!component._started) _pendingStart.emplace_back(&component);
    CallGuarded(component, "OnEnable", &Component::OnEnable);
  } else {
    RemoveHooks(component);
    CallGuarded(component, "OnDisable", &Component::OnDisable);
  }
}

// Only places the pointer in the list; the caller sets the scene pointer and syncs.
void Scene::AdoptRoot(std::unique_ptr<GameObject> root, std::size_t index) {
  _roots.insert(_roots.begin() + static_cast<std::ptrdiff_t>(std::min(index, _roots.size())), std::move(root));
}

std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject& root) {
  auto found = std::find_if(_roots.begin(), _roots.end(), [&](const auto& owned) { return owned.get() == &root; });
  if (found == _roots.end()) throw std::logic_error(fmt::format("'{}' is not a root of scene '{}'", root.Name(), _name));
  std::unique_ptr<GameObject> released = std::move(*found);
  _roots.erase(found);
  return released;
}

void Scene::AddHooks(Component& component) {
  if (component._hooks & HookUpdate) AddTo(_updateList, component, component._updateSlot);
  if (component._hooks & HookLateUpdate) AddTo(_lateUpdateList, component, component._lateUpdateSlot);
}

void Scene::RemoveHooks(Component& component) {
  // SIZE_MAX means not in the list, so removing twice does nothing. The entry is nulled instead of
  // erased, which keeps the other components' slots and any running walk valid.
  if (component._updateSlot != SIZE_MAX) {
    _updateList.Entries[component._updateSlot] = nullptr;
    ++_updateList.Holes;
    component._updateSlot = SIZE_MAX;
  }
  if (component._lateUpdateSlot != SIZE_MAX) {
    _lateUpdateList.Entries[component._lateUpdateSlot] = nullptr;
    ++_lateUpdateList.Holes;
    component._lateUpdateSlot = SIZE_MAX;
  }
}

void Scene::AddTo(HookList& list, Component& component, std::size_t& slot) {
  slot = list.Entries.size();
  list.Entries.push_back(&component);
}

void Scene::Compact(HookList& list, std::size_t Component::*slot) {
  std::size_t kept = 0;
  // Keeps the order: [A, null, B] becomes [A, B] and B's slot goes from 2 to 1. Writing never gets
  // ahead of reading, because `kept` grows no faster than the walk.
  for (Component* component : list.Entries) {
    if (component == nullptr) continue;
    component->*slot = kept;
    list.Entries[kept++] = component;
  }
  list.Entries.resize(kept);
  list.Holes = 0;
}

void Scene::TearDown(GameObject& object) {
  const Weak<GameObject> root(&object);
  // A hook of the teardown may make children under the dying object; each round tears down
  // what the last one left awake, so they too get OnDisable and OnDestroy before they go.
  for (int round = 0; round < MaxTearDownRounds; ++round) {
    GameObject* current = root.Get();
    if (current == nullptr || !OwesTearDownHooks(*current)) break;
    RunTearDownRound(*current);
  }
  // A hook may have caused the object to be deleted already.
  GameObject* still = root.Get();
  if (still == nullptr) return;
  // Whatever hooks still made, nothing of the subtree may stay in the hook lists or run tasks.
  ForgetSubtree(*still);
  std::unique_ptr<GameObject> owned = still->_parent ? still->_parent->ReleaseChild(*still) : ReleaseRoot(*still);
  owned.reset();
}

bool Scene::OwesTearDownHooks(const GameObject& object) {
  // An object created by a hook during the last round is not marked yet, so it asks for another
  // round.
  if (!object._destroyed) return true;
  for (const auto& component : object._components) {
    if (component->_enableCalled || (component->_awoken && !component->_destroyCalled)) return true;
  }
  return std::any_of(object._children.begin(), object._children.end(),
                     [](const auto& child) { return OwesTearDownHooks(*child); });
}

void Scene::RunTearDownRound(GameObject& object) {
  ScratchScope scope(_scratch, _scratchDepth);
  std::vector<Weak<GameObject>>& nodes = scope.Buffer();
  CollectPreorder(object, nodes);
  // The whole subtree is marked before any hook runs, so the sync below can only disable
  // components and wakes none.
  for (const Weak<GameObject>& node : nodes) node->_destroyed = true;
  SyncSubtree(object);
  // Children get OnDestroy before parents, and by now the sync has been through the whole subtree
  // with OnDisable.
  for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
    for (std::size_t i = 0;; ++i) {
      GameObject* current = node->Get();
      if (current == nullptr || i >= current->_components.size()) break;
      Component& component = *current->_components[i];
      // A component that was never awake gets no OnDestroy.
      if (component._awoken && !component._destroyCalled) {
        component._destroyCalled = true;
        CallGuarded(component, "OnDestroy", &Component::OnDestroy);
      }
    }
  }
}

// Calls no component hooks, so the subtree cannot grow while it is walked. The hook lists hold
// plain pointers, and an entry left behind would dangle once the object is deleted.
void Scene::ForgetSubtree(GameObject& object) {
  object._destroyed = true;
  for (const auto& component : object._components) {
    if (component->_enableCalled) {
      Log::Error("{} was still enabled when its object went; it gets no more hooks", component->DescribeTaskOwner());
      component->_enableCalled = false;
    }
    RemoveHooks(*component);
    _tasks.Cancel(*component);
  }
  for (const auto& child : object._children) ForgetSubtree(*child);
}

void Scene::TearDown(Component& component) {
  GameObject& object = *component._gameObject;
  // Delivers an OnDisable that is still owed before OnDestroy.
  SyncComponent(component);
  if (component._awoken && !component._destroyCalled) {
    component._destroyCalled = true;
    CallGuarded(component, "OnDestroy", &Component::OnDestroy);
  }
  auto& components = object._components;
  // Searched for after the hooks, which may have shifted positions in the list or removed the
  // component.
  auto found = std::find_if(components.begin(), components.end(), [&](const auto& owned) { return owned.get() == &component; });
  if (found != components.end()) components.erase(found);
}

void Scene::CallGuarded(Component& component, std::string_view hook, void (Component::*method)()) {
  // A hook that throws a std::exception is logged and the walk goes on. Callers set their flags
  // beforehand, so a failed Awake or Start is not tried again.
  try {
    (component.*method)();
  } catch (const std::exception& error) {
    Log::Error("{} of {} failed: {}", hook, component.DescribeTaskOwner(), error.what());
  }
}

}  // namespace engine
