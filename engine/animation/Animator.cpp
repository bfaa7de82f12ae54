/*
 * Plays a controller's state machines on one object. The controller is shared and read-only; what
 * belongs to this object is kept in lists sized from it: a value per parameter, a state per layer,
 * a binding per path. They are rebuilt together when a controller is attached, which may happen
 * inside a const query, since loading waits for first use. Each step goes layer by layer: choose a
 * transition, move time while firing events, write the pose. Event listeners may change the
 * animator in mid-step, so the code that fires events checks afterwards whether its layer still
 * stands.
 */
#include "engine/animation/Animator.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "engine/animation/AnimationSystem.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace engine::animation {
namespace {

// Gives callers that return a name by reference something that outlives the call.
const std::string& EmptyName() {
  static const std::string empty;
  return empty;
}

// Every parameter name the program has resolved, numbered from 0 in the order first met. A
// deque never moves the names it holds, so the views ids keep stay valid for the run.
class ParameterNames {
 public:
  // Built on first use, so a static ParameterId in another source file can be constructed before
  // main in whatever order the statics run.
  static ParameterNames& Instance() {
    static ParameterNames names;
    return names;
  }
  // Returns the number together with a view of the stored text, not of the caller's, which may be
  // a temporary. The lock covers both lookup and insertion, so two threads meeting a new name at
  // once get the same number.
  std::pair<std::uint32_t, std::string_view> Intern(std::string_view name) {
    const std::lock_guard<std::mutex> lock(_mutex);
    if (const auto found = _ids.find(name); found != _ids.end()) return {found->second, found->first};
    const std::string& stored = _names.emplace_back(name);
    const auto id = static_cast<std::uint32_t>(_names.size() - 1);
    // The key must view the deque's copy; a key viewing `name` would dangle once the caller's text
    // is gone.
    _ids.emplace(stored, id);
    return {id, stored};
  }

 private:
  std::mutex _mutex;
  std::deque<std::string> _names;
  std::unordered_map<std::string_view, std::uint32_t> _ids;
};

}  // namespace

Animator::ParameterId::ParameterId(std::string_view name) {
  const auto [index, stored] = ParameterNames::Instance().Intern(name);
  _index = index;
  _name = stored;
}

// Shares the parsed controller but builds its own values and layers through Attach, so the copy
// begins in the default states whatever the source is playing. Without a loaded controller only
// the path is taken over, and the copy loads it on its own first use.
Animator::Animator(const Animator& other) : Component(other), _controllerPath(other._controllerPath) {
  if (other._controller) Attach(other._controller);
}

// The system holds a plain pointer to this object, so its slot has to be emptied before the memory
// goes.
Animator::~Animator() {
  if (_system) _system->Leave(*this);
}

void Animator::VisitFields(FieldVisitor& visitor) { visitor.Field("controller", _controllerPath); }

// Clearing both flags gives the new path a fresh attempt and a fresh warning. A disabled animator
// leaves the loading to its first use.
void Animator::SetControllerPath(std::string resourcePath) {
  _controllerPath = std::move(resourcePath);
  _controller.reset();
  _loadFailed = false;
  _reportedNoController = false;
  if (IsActiveAndEnabled()) EnsureController();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  _loadFailed = false;
  Attach(std::move(controller));
}

const AnimatorController* Animator::Controller() const { return EnsureController(); }

// The slow half of EnsureController, reached only while there is no controller and no load has
// failed. An empty path does not count as a failed load.
const AnimatorController* Animator::LoadController() const {
  if (_controllerPath.empty()) {
    if (!_reportedNoController) {
      _reportedNoController = true;
      Log::Warning("{} has no controller", DescribeTaskOwner());
    }
    return nullptr;
  }
  try {
    // If Load throws, Attach is never reached and _controller stays null. _loadFailed then keeps
    // EnsureController from reading the file again until a path or controller is set.
    Attach(AnimatorController::Load(_controllerPath));
  } catch (const std::exception& error) {
    // Bad content is reported once; the animator then stands still instead of failing every frame.
    _loadFailed = true;
    Log::Error("{}: controller '{}' failed to load: {}", DescribeTaskOwner(), _controllerPath, error.what());
  }
  return _controller.get();
}

// Swaps the controller and rebuilds everything indexed by its tables. Old indices mean nothing in
// the new controller, so values, layers and bindings are emptied first instead of being resized in
// place. A null controller leaves all lists empty.
void Animator::Attach(std::shared_ptr<const AnimatorController> controller) const {
  _controller = std::move(controller);
  _values.clear();
  _layers.clear();
  _bindings.clear();
  _posed.clear();
  if (!_controller) return;
  _layers.resize(_controller->Layers().size());
  _bindings.resize(_controller->BindingPaths().size());
  ResetToDefaults();
  // An inactive animator is bound later by OnEnable, when its descendants are looked up afresh.
  if (IsActiveAndEnabled()) Bind();
}

// Puts parameters and layers back to the controller's defaults but keeps the bindings.
void Animator::ResetToDefaults() const {
  if (!_controller) return;
  const auto& parameters = _controller->Parameters();
  _values.resize(parameters.size());
  for (std::size_t i = 0; i < parameters.size(); ++i) _values[i] = parameters[i].Default ? 1 : 0;
  for (std::size_t i = 0; i < _layers.size(); ++i) {
    LayerState& layer = _layers[i];
    layer.State = _controller->Layers()[i].DefaultState;
    layer.Time = 0.0f;
    layer.Passes = 0;
    // Counted up, not zeroed, so a FireEvents loop still running on this layer notices the reset
    // and stops.
    ++layer.Serial;
  }
}

// Looks up each binding path below this object. A path without an object leaves an empty binding,
// which ApplyPose skips, so the other tracks still play.
void Animator::Bind() const {
  const auto& paths = _controller->BindingPaths();
  for (std::size_t i = 0; i < paths.size(); ++i) {
    GameObject* found = paths[i].empty() ? &GetGameObject() : GetGameObject().Find(paths[i]);
    _bindings[i] = found;
    if (found == nullptr && _controller->FirstReportOfMissingPath(i)) {
      Log::Warning("{}: track '{}' has no object under '{}'; the track is skipped", _controller->FileName(), paths[i],
                   GetGameObject().Name());
    }
  }
  RefreshPosed();
}

// Resolves the weak bindings to plain pointers and notes the destruction count they were taken at.
// Once that count moves, one of them may dangle, so users compare it before following a pointer.
void Animator::RefreshPosed() const {
  _posed.resize(_bindings.size());
  for (std::size_t i = 0; i < _bindings.size(); ++i) {
    GameObject* bound = _bindings[i].Get();
    _posed[i] = bound != nullptr ? &bound->GetTransform() : nullptr;
  }
  _posedAt = Transform::Destroyed();
}

void Animator::OnEnable() {
  // Without a controller nothing is said yet: one may be set in code right after this.
  const bool hasController = _controller || !_controllerPath.empty();
  if (const AnimatorController* controller = hasController ? EnsureController() : nullptr) {
    Bind();
    // Poses at once, so the object does not show its old pose until the first Advance. Later
    // layers are applied last and win where two layers write the same transform.
    for (std::size_t layer = 0; layer < controller->Layers().size(); ++layer) ApplyPose(layer);
  }
  // Joins even without a controller; if none has been set by the first Advance, EnsureController
  // gives the warning then.
  if (AnimationSystem* system = AnimationSystem::Current()) system->Join(*this);
}

// The reset also changes every layer's Serial, which ends event firing when a listener disables
// the animator in mid-step.
void Animator::OnDisable() {
  if (_system) _system->Leave(*this);
  ResetToDefaults();
}

int Animator::ParameterFor(std::string_view name, ParameterType type) const {
  const AnimatorController* controller = EnsureController();
  if (controller == nullptr) return -1;
  return Checked(*controller, controller->FindParameter(name), name, type);
}


// Takes the cases the inline lookup did not settle: an index below 0 is an unknown name, any other
// mismatch a parameter of the other kind. Both return -1, which setters ignore and getters read as
// false.
int Animator::Checked(const AnimatorController& controller, int index, std::string_view name, ParameterType type) const {
  const bool matches = index >= 0 && controller.Parameters()[index].Type == type;
  if (!matches && controller.FirstReportOfUnknownParameter(name)) {
    const char* wanted = type == ParameterType::Bool ? "bool" : "trigger";
    if (index < 0) {
      Log::Warning("{}: no parameter '{}' (used by {}); ignored", controller.FileName(), name, DescribeTaskOwner());
    } else {
      Log::Warning("{}: parameter '{}' is not a {} (used by {}); ignored", controller.FileName(), name, wanted,
                   DescribeTaskOwner());
    }
  }
  return matches ? index : -1;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (const int index = ParameterFor(name, ParameterType::Bool); index >= 0) _values[index] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
  const int index = ParameterFor(name, ParameterType::Bool);
  return index >= 0 && _values[index] != 0;
}

void Animator::SetTrigger(std::string_view name) {
  if (const int index = ParameterFor(name, ParameterType::Trigger); index >= 0) _values[index] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
  if (const int index = ParameterFor(name, ParameterType::Trigger); index >= 0) _values[index] = 0;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const int index = ParameterFor(name, ParameterType::Trigger);
  return index >= 0 && _values[index] != 0;
}


bool Animator::GetBool(const ParameterId& parameter) const {
  const int index = ParameterFor(parameter, ParameterType::Bool);
  return index >= 0 && _values[index] != 0;
}

void Animator::SetBools(std::span<const ParameterId> parameters, bool value) {
  // In small batches: a write through unsigned char may alias anything, so writing while
  // looking up would read the controller's tables again after every value.
  constexpr std::size_t Batch = 32;
  // Left uninitialised: only the first `count` entries are written and then read. A list of 70
  // parameters runs as batches of 32, 32 and 6.
  std::array<int, Batch> indices;
  for (std::size_t start = 0; start < parameters.size(); start += Batch) {
    const std::size_t count = std::min(Batch, parameters.size() - start);
    for (std::size_t i = 0; i < count; ++i) indices[i] = ParameterFor(parameters[start + i], ParameterType::Bool);
    // Taken after the lookups, because the first of them may load the controller and so resize
    // _values.
    unsigned char* values = _values.data();
    for (std::size_t i = 0; i < count; ++i) {
      if (indices[i] >= 0) values[indices[i]] = value ? 1 : 0;
    }
  }
}

void Animator::SetTrigger(const ParameterId& parameter) {
  if (const int index = ParameterFor(parameter, ParameterType::Trigger); index >= 0) _values[index] = 1;
}

void Animator::ResetTrigger(const ParameterId& parameter) {
  if (const int index = ParameterFor(parameter, ParameterType::Trigger); index >= 0) _values[index] = 0;
}

bool Animator::IsTriggerSet(const ParameterId& parameter) const {
  const int index = ParameterFor(parameter, ParameterType::Trigger);
  return index >= 0 && _values[index] != 0;
}

// The reference points into the controller, so it must not be kept past a change of controller.
const std::string& Animator::CurrentStateName(std::size_t layer) const {
  const AnimatorController* controller = EnsureController();
  if (controller == nullptr || layer >= _layers.size()) return EmptyName();
  return controller->Layers()[layer].States[_layers[layer].State].Name;
}

// A looping 2 s clip at 0.5 s of its second pass has Passes 1 and gives 1.25. A state that does
// not loop keeps Passes at 0 and lets Time run on, so 3 s into the same clip gives 1.5.
float Animator::NormalizedTime(std::size_t layer) const {
  const AnimatorController* controller = EnsureController();
  if (controller == nullptr || layer >= _layers.size()) return 0.0f;
  const LayerState& state = _layers[layer];
  const float length = controller->Layers()[layer].States[state.State].Clip->Length();
  return static_cast<float>(state.Passes) + state.Time / length;
}

// Enters the state without testing conditions or consuming triggers, and restarts it if it is
// already the current one.
void Animator::Play(std::string_view stateName, std::size_t layer) {
  const AnimatorController* controller = EnsureController();
  if (controller == nullptr) return;
  const int state = controller->FindState(layer, stateName);
  if (state < 0) {
    Log::Warning("{}: no state '{}' on layer {} (played by {}); ignored", controller->FileName(), stateName, layer,
                 DescribeTaskOwner());
    return;
  }
  EnterState(layer, state);
}

// Compares object identity, so a component on a child or parent object is refused too.
void Animator::CheckListener(std::string_view eventName, const Component& target) const {
  if (&target.GetGameObject() != &GetGameObject()) {
    throw std::invalid_argument(fmt::format("animation event '{}': {} is not on the animator's object '{}'", eventName,
                                            target.DescribeTaskOwner(), GetGameObject().Name()));
  }
}

void Animator::RemoveEventListeners(const Component& target) {
  _listeners.Remove(target);
}

// Parameters are shared by the layers, which run in order: a trigger consumed by layer 0 is
// already clear when layer 1 chooses. A state entered here receives the whole `deltaTime` in the
// same step.
void Animator::Advance(float deltaTime) {
  if (EnsureController() == nullptr) return;
  for (std::size_t layer = 0; layer < _layers.size(); ++layer) {
    if (const AnimatorController::Transition* transition = ChooseTransition(layer)) TakeTransition(layer, *transition);
    AdvanceTime(layer, deltaTime);
    // An event may have disabled this animator or swapped its controller.
    if (_controller == nullptr || layer >= _layers.size()) break;
    ApplyPose(layer);
  }
  // Dropped here, after the layers have fired their events, and not while listeners are being
  // called.
  _listeners.DropDead();
}

const AnimatorController::Transition* Animator::ChooseTransition(std::size_t layer) const {
  const AnimatorController::Layer& definition = _controller->Layers()[layer];
  const int current = _layers[layer].State;
  const AnimatorController::State& state = definition.States[current];
  if (state.Interruptible) {
    for (const AnimatorController::Transition& transition : definition.AnyStateTransitions) {
      // Without this a condition that stays true would restart the current state on every step.
      if (transition.To == current) continue;
      if (std::find(transition.Except.begin(), transition.Except.end(), current) != transition.Except.end()) continue;
      if (ConditionsHold(transition) &&
          (!transition.HasExitTime || NormalizedTime(layer) >= transition.ExitTime)) {
        return &transition;
      }
    }
  }
  for (const AnimatorController::Transition& transition : state.Transitions) {
    if (ConditionsHold(transition) && (!transition.HasExitTime || NormalizedTime(layer) >= transition.ExitTime)) {
      return &transition;
    }
  }
  return nullptr;
}

// An empty condition list holds, which leaves the exit time, if there is one, to decide alone.
bool Animator::ConditionsHold(const AnimatorController::Transition& transition) const {
  return std::all_of(transition.Conditions.begin(), transition.Conditions.end(),
                     [this](const AnimatorController::Condition& condition) {
                       return (_values[condition.Parameter] != 0) == condition.Value;
                     });
}

// Clears only the triggers this transition tests; others stay set until a later transition uses
// them or they are reset. Bools keep their value.
void Animator::TakeTransition(std::size_t layer, const AnimatorController::Transition& transition) {
  for (const AnimatorController::Condition& condition : transition.Conditions) {
    if (_controller->Parameters()[condition.Parameter].Type == ParameterType::Trigger) _values[condition.Parameter] = 0;
  }
  EnterState(layer, transition.To);
}

void Animator::EnterState(std::size_t layer, int state) {
  LayerState& current = _layers[layer];
  current.State = state;
  current.Time = 0.0f;
  current.Passes = 0;
  // Changes even when the same state is entered again, so a restart from a listener is noticed as
  // well.
  ++current.Serial;
}

// Moves the layer's time and hands FireEvents the stretches covered. Time is stored before events
// fire, so a listener asking for NormalizedTime sees the new position. A zero or negative step
// leaves time alone and fires nothing.
void Animator::AdvanceTime(std::size_t layer, float deltaTime) {
  const AnimatorController::State& state = _controller->Layers()[layer].States[_layers[layer].State];
  const float length = state.Clip->Length();
  float remaining = deltaTime * state.Speed;
  if (remaining <= 0.0f) return;

  if (!state.Loop) {
    const float from = _layers[layer].Time;
    // A finished clip holds its last pose; the time keeps counting for exit times past 1.
    _layers[layer].Time = from + remaining;
    // The end is included only by the step that reaches it. With a 1 s clip, going from 0.75 by
    // 0.5 stores 1.25 and fires 0.75 to 1 inclusive; the next step starts past the end and fires
    // nothing.
    if (from < length) FireEvents(layer, from, std::min(from + remaining, length), from + remaining >= length);
    return;
  }
  // A looping state: one stretch per pass the step touches, so an event fires once per pass.
  for (;;) {
    // Example: a 1 s clip at 0.75 with 1.5 s to go fires 0.75 to 1, then 0 to 1, then 0 up to
    // 0.25, ending with Passes 2 and Time 0.25. Landing exactly on the end wraps with nothing
    // remaining, and an event at 0 waits for the next step.
    LayerState& current = _layers[layer];
    const float from = current.Time;
    const float end = from + remaining;
    if (end < length) {
      current.Time = end;
      FireEvents(layer, from, end, false);
      return;
    }
    current.Time = length;
    // On false a listener has already moved the layer on, so wrapping here would overwrite the
    // time of the state it entered.
    if (!FireEvents(layer, from, length, true)) return;
    LayerState& wrapped = _layers[layer];
    wrapped.Time = 0.0f;
    ++wrapped.Passes;
    remaining = end - length;
  }
}

// Fires the events from `from` up to `to`, leaving out `to` itself unless `includeEnd`.
// Consecutive steps share a border, and this way an event on it fires once, in the step that
// begins there. Returns false when the caller must leave the layer alone.
bool Animator::FireEvents(std::size_t layer, float from, float to, bool includeEnd) {
  const AnimatorController::State& state = _controller->Layers()[layer].States[_layers[layer].State];
  // Keeps the clip alive should an event swap the controller away.
  const std::shared_ptr<const AnimationClip> clip = state.Clip;
  const std::uint32_t serial = _layers[layer].Serial;
  for (const AnimationClip::Event& event : clip->Events()) {
    if (event.Time < from) continue;
    // Events are sorted by time, so the first one beyond the stretch ends the search.
    if (event.Time > to || (event.Time == to && !includeEnd)) break;
    Dispatch(event);
    // Stop when a listener moved this layer to another state, disabled or re-pointed the animator.
    if (_controller == nullptr || layer >= _layers.size() || _layers[layer].Serial != serial) return false;
  }
  return true;
}

// An exception passed to the failure handler is logged with the event and the listener's owner.
void Animator::Dispatch(const AnimationClip::Event& event) {
  const auto anyTarget = [](const Component&) { return true; };
  const auto reportFailure = [&](const Component& target, const std::exception& error) {
    Log::Error("animation event '{}' of {} failed in {}: {}", event.Name, DescribeTaskOwner(),
               target.DescribeTaskOwner(), error.what());
  };
  const std::size_t received = _listeners.Invoke(event.Id, anyTarget, reportFailure);
  if (received == 0 && !event.ReportedNoReceiver) {
    // The mark sits on the clip's event, which animators share, so one warning covers all that
    // play this clip.
    event.ReportedNoReceiver = true;
    Log::Warning("animation event '{}' at {} s reached {} but no component listens to it", event.Name, event.Time,
                 DescribeTaskOwner());
  }
}

// Writes the layer's current state at its current time. A track without rotation or position keys
// leaves that part of the transform as it was.
void Animator::ApplyPose(std::size_t layer) {
  const AnimatorController::State& state = _controller->Layers()[layer].States[_layers[layer].State];
  const AnimationClip& clip = *state.Clip;
  // The time of a finished state runs on past the clip, so it is held at the last pose here.
  const float time = std::min(_layers[layer].Time, clip.Length());
  const auto& tracks = clip.Tracks();
  // The size test catches a list not filled since Attach, the count test one with pointers that
  // may be gone.
  if (_posed.size() != _bindings.size() || _posedAt != Transform::Destroyed()) RefreshPosed();
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    // TrackBindings runs parallel to the clip's tracks and gives each one's place in the
    // controller's binding list, which _posed follows.
    Transform* transform = _posed[state.TrackBindings[i]];
    if (transform == nullptr) continue;
    const AnimationClip::Track& track = tracks[i];
    // The sampled turn is already of unit length: the keys are, and a blend is normalised.
    if (!track.Turns.empty()) transform->SetLocalUnitRotation(AnimationClip::Sample(track.Turns, time));
    if (!track.Position.empty()) transform->SetLocalPosition(AnimationClip::Sample(track.Position, time));
  }
}

// Reads only the list pointers inside the animator, not the lists themselves, so it stalls on
// nothing but the object asked for one animator earlier.
void Animator::PrefetchState() const {
  __builtin_prefetch(_layers.data());
  __builtin_prefetch(_values.data());
  __builtin_prefetch(_posed.data());
}

void Animator::PrefetchPose() const {
  // After a destruction ApplyPose will look the pointers up again, so fetching the old ones would
  // gain nothing.
  if (_posedAt != Transform::Destroyed()) return;
  for (const Transform* transform : _posed) {
    if (transform == nullptr) continue;
    // A pose writes the local rotation and position and reads the dirty flags behind them.
    __builtin_prefetch(transform, 1);
    // With 64-byte cache lines this reaches the following line unless the transform starts on a
    // line boundary.
    __builtin_prefetch(reinterpret_cast<const char*>(transform) + 63, 1);
  }
}

}  // namespace engine::animation
