#pragma once
// A list of operations that components make callable by name: an animator's clip events, the
// message channel's receivers. Whoever owns the list calls Invoke with an interned name; each
// live, active target registered under it runs, in registration order. Main thread only.

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/OperationNames.h"
#include "engine/core/Weak.h"

namespace engine {

template <class... Args>
class NamedOperations {
 public:
  using Method = void (Component::*)(Args...);
  struct Entry {
    OperationId Operation = 0;
    Weak<Component> Target;
    Method Call = nullptr;
  };

  // Makes `method` of `target` callable as `name`; the same pair registered twice counts once.
  template <class T>
  void Add(std::string_view name, T& target, void (T::*method)(Args...)) {
    static_assert(std::is_base_of_v<Component, T>, "named operations belong to components");
    AddEntry(OperationNames::Intern(name), target, static_cast<Method>(method));
  }
  void AddEntry(OperationId operation, Component& target, Method method) {
    const bool known = std::any_of(_entries.begin(), _entries.end(), [&](const Entry& entry) {
      return entry.Operation == operation && entry.Target.Get() == &target && entry.Call == method;
    });
    if (!known) _entries.push_back({operation, Weak<Component>(&target), method});
  }
  void Remove(const Component& target) {
    std::erase_if(_entries, [&](const Entry& entry) { return entry.Target.Get() == &target; });
  }

  // Runs `operation` on every registered target that `accept` takes, skipping disabled ones;
  // `fail(target, error)` hears an exception a target throws, and the rest still run. Targets
  // added meanwhile wait for the next call. Returns how many live targets were found (enabled
  // or not), so the caller can report an operation nobody receives.
  template <class Accept, class Fail>
  std::size_t Invoke(OperationId operation, Accept&& accept, Fail&& fail, Args... args) {
    std::size_t received = 0;
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
      const Entry entry = _entries[i];
      if (entry.Operation != operation) continue;
      Component* target = entry.Target.Get();
      if (target == nullptr) {
        _hasDead = true;
        continue;
      }
      if (!accept(*target)) continue;
      ++received;
      if (!target->IsActiveAndEnabled()) continue;
      try {
        (target->*entry.Call)(args...);
      } catch (const std::exception& error) {
        fail(*target, error);
      }
    }
    return received;
  }

  // Forgets the entries whose target was destroyed (found during an Invoke).
  void DropDead() {
    if (!_hasDead) return;
    std::erase_if(_entries, [](const Entry& entry) { return entry.Target.Get() == nullptr; });
    _hasDead = false;
  }
  void Clear() {
    _entries.clear();
    _hasDead = false;
  }
  const std::vector<Entry>& Entries() const { return _entries; }

 private:
  std::vector<Entry> _entries;
  bool _hasDead = false;
};

}  // namespace engine
