#pragma once
// A component that writes every hook it receives into a shared journal ("A.OnEnable"), and
// can run a test-chosen action inside any hook, to provoke tree changes mid-walk.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace testing_support {

using Journal = std::vector<std::string>;

class HookRecorder : public engine::Component {
  ENGINE_COMPONENT(HookRecorder)

 public:
  HookRecorder() = default;
  HookRecorder(Journal& journal, std::string label) : _journal(&journal), _label(std::move(label)) {}

  // Runs `action` (once) the next time `hook` is called, after recording it.
  void OnHook(const std::string& hook, std::function<void()> action) { _actions[hook] = std::move(action); }
  int Updates() const { return _updates; }

 protected:
  void Awake() override { Record("Awake"); }
  void OnEnable() override { Record("OnEnable"); }
  void Start() override { Record("Start"); }
  void Update() override {
    ++_updates;
    Record("Update");
  }
  void LateUpdate() override { Record("LateUpdate"); }
  void OnDisable() override { Record("OnDisable"); }
  void OnDestroy() override { Record("OnDestroy"); }

 private:
  void Record(const std::string& hook) {
    if (_journal) _journal->push_back(_label + "." + hook);
    auto found = _actions.find(hook);
    if (found != _actions.end()) {
      auto action = std::move(found->second);
      _actions.erase(found);
      action();
    }
  }

  Journal* _journal = nullptr;
  std::string _label;
  std::map<std::string, std::function<void()>> _actions;
  int _updates = 0;
};

// Only the entries of the journal that end with `.Hook`.
inline Journal Only(const Journal& journal, const std::string& hook) {
  Journal picked;
  for (const auto& entry : journal) {
    if (entry.size() > hook.size() && entry.compare(entry.size() - hook.size(), hook.size(), hook) == 0 &&
        entry[entry.size() - hook.size() - 1] == '.') {
      picked.push_back(entry);
    }
  }
  return picked;
}

}  // namespace testing_support
