#pragma once
// Runs an animator controller on a scene object: holds the parameter values and each layer's
// current state, takes transitions, advances time, fires clip events and poses the object's
// descendants from the clips' tracks. The GameObject owns it; the AnimationSystem advances it
// in frame step 5 (after frame tasks, before LateUpdate) while it is enabled.
//
// Rules, once per Advance and layer: at most one transition is taken (any-state transitions
// first, unless the state cannot be interrupted, then the state's own, each list in file
// order); a transition fires when all its conditions hold and its exit time, if it has one,
// is reached; the triggers it tests are consumed. Then the state's time moves on, every event
// the play head passes fires once (also when one step jumps over it or wraps a loop), and
// the pose is applied. Disabling the animator puts it back to the default states and
// parameter values, so a pooled object starts afresh when it is used again.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/NamedOperations.h"
#include "engine/core/Weak.h"

namespace engine::animation {

class AnimationSystem;

class Animator : public Component {
  ENGINE_COMPONENT(Animator)

 public:
  // A parameter name resolved once, for callers that set the same parameters every update:
  // make it once (a static, or a member built in Awake) and pass it instead of the name.
  // Each controller maps it to its own parameter the first time it meets it, so a set by id
  // is an array index. Ids are shared by the whole program and never freed.
  class ParameterId {
   public:
    explicit ParameterId(std::string_view name);
    std::uint32_t Index() const { return _index; }
    std::string_view Name() const { return _name; }

   private:
    std::uint32_t _index;
    std::string_view _name;  // into the program-wide name table, which never moves a name
  };

  Animator() = default;
  // A copy runs the same controller from its default state; listeners are not copied, the
  // copied components register their own in their Awake.
  Animator(const Animator& other);
  ~Animator() override;

  void VisitFields(FieldVisitor& visitor) override;

  // The controller's resource path ("Animators/Humanoid"); the file is read on first use.
  const std::string& ControllerPath() const { return _controllerPath; }
  void SetControllerPath(std::string resourcePath);
  // Runs an already parsed controller (tests, tools) instead of the path's.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  // The controller in use, or nullptr when there is none or it failed to load (logged once).
  const AnimatorController* Controller() const;

  // Parameters by name. An unknown name, or a name of the other kind, is a logged warning
  // (once per controller and name) and otherwise ignored; reading it gives false.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  // The same, by a name resolved once; unknown names are warned about as above.
  // Inline: the fighters set a dozen of these every update.
  void SetBool(const ParameterId& parameter, bool value) {
    if (const int index = ParameterFor(parameter, ParameterType::Bool); index >= 0) _values[index] = value ? 1 : 0;
  }
  bool GetBool(const ParameterId& parameter) const;
  // Sets every parameter of the list to `value` (the fighters clear all of theirs every
  // update): the controller is looked at once, and all indices are found before the values
  // are written.
  void SetBools(std::span<const ParameterId> parameters, bool value);
  void SetTrigger(const ParameterId& parameter);
  void ResetTrigger(const ParameterId& parameter);
  bool IsTriggerSet(const ParameterId& parameter) const;

  // The current state of a layer ("" without a controller) and its time: 1 per pass of the
  // clip, counting the passes of a looping state (2.5 is half-way through the third pass).
  const std::string& CurrentStateName(std::size_t layer = 0) const;
  float NormalizedTime(std::size_t layer = 0) const;
  // Jumps to a state at its start; an unknown name is a logged warning.
  void Play(std::string_view stateName, std::size_t layer = 0);

  // Makes the clip event `eventName` call `method` on `target`, a component of this
  // animator's object (std::invalid_argument otherwise). Registering the same pair twice
  // has no effect. Call it once, for example in the target's Awake; a destroyed target is
  // dropped, a disabled one is skipped.
  template <class T>
  void AddEventListener(std::string_view eventName, T* target, void (T::*method)()) {
    static_assert(std::is_base_of_v<Component, T>, "animation event listeners are components");
    CheckListener(eventName, *target);
    _listeners.Add(eventName, *target, method);
  }
  void RemoveEventListeners(const Component& target);

  // One step of `deltaTime` seconds, as described above. The AnimationSystem calls it; tests
  // may too.
  void Advance(float deltaTime);

  // Asks the memory for what the next Advance reads, so the AnimationSystem can fetch one
  // animator's data while it advances the one before: first the animator's own lists, then
  // (a later call, once those have arrived) the transforms its pose writes. Changes nothing.
  void PrefetchState() const;
  void PrefetchPose() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationSystem;

  struct LayerState {
    int State = 0;
    float Time = 0.0f;        // seconds into the current pass
    std::uint32_t Passes = 0;  // completed passes of a looping state
    std::uint32_t Serial = 0;  // changes on every state entry, so event firing can stop
  };
  void CheckListener(std::string_view eventName, const Component& target) const;
  // Inline: every parameter set and state query starts here, and the controller is almost
  // always there already.
  const AnimatorController* EnsureController() const {
    if (_controller || _loadFailed) return _controller.get();
    return LoadController();
  }
  const AnimatorController* LoadController() const;
  void Attach(std::shared_ptr<const AnimatorController> controller) const;
  void ResetToDefaults() const;
  void Bind() const;
  int ParameterFor(std::string_view name, ParameterType type) const;
  int ParameterFor(const ParameterId& parameter, ParameterType type) const {
    const AnimatorController* controller = EnsureController();
    if (controller == nullptr) return -1;
    const int index = controller->FindParameter(parameter.Index(), parameter.Name());
    if (index >= 0 && controller->Parameters()[static_cast<std::size_t>(index)].Type == type) return index;
    return Checked(*controller, index, parameter.Name(), type);
  }
  // `index` when it names a parameter of `type`, else -1 after a once-per-name warning.
  int Checked(const AnimatorController& controller, int index, std::string_view name, ParameterType type) const;

  const AnimatorController::Transition* ChooseTransition(std::size_t layer) const;
  bool ConditionsHold(const AnimatorController::Transition& transition) const;
  void TakeTransition(std::size_t layer, const AnimatorController::Transition& transition);
  void EnterState(std::size_t layer, int state);
  void AdvanceTime(std::size_t layer, float deltaTime);
  bool FireEvents(std::size_t layer, float from, float to, bool includeEnd);
  void Dispatch(const AnimationClip::Event& event);
  void ApplyPose(std::size_t layer);
  // The transforms of _bindings, valid while Transform::Destroyed() reads _posedAt.
  void RefreshPosed() const;

  std::string _controllerPath;
  // The controller and the state built for it are made on first use; mutable because reading
  // a parameter or the current state may be that first use.
  mutable std::shared_ptr<const AnimatorController> _controller;
  mutable bool _loadFailed = false;
  mutable bool _reportedNoController = false;
  mutable std::vector<unsigned char> _values;  // one per parameter: bool value or trigger set
  mutable std::vector<LayerState> _layers;
  mutable std::vector<Weak<GameObject>> _bindings;  // one per controller binding path
  // The bound objects' transforms, or nullptr where a binding is empty: the pose writes them
  // every frame, and resolving each weak reference there costs a lookup in the object table
  // and a visit to the object. Found again whenever any transform has been destroyed since.
  mutable std::vector<Transform*> _posed;
  mutable std::uint64_t _posedAt = 0;
  NamedOperations<> _listeners;
  AnimationSystem* _system = nullptr;
  std::size_t _systemSlot = 0;
};

}  // namespace engine::animation
