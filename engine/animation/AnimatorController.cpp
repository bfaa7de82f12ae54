/*
 * Builds a controller from JSON in a fixed order, then answers lookups on it. Parse reads the
 * parameters first, because conditions are stored as parameter indices, then each layer with its
 * states ahead of the transitions that point at them, and last numbers the track paths of the
 * clips. Names and paths thus become vector positions, so these lists must keep their order
 * afterwards. Load puts a cache keyed by normalized path in front of Parse. Some const members
 * write to mutable tables that remember resolved names and warnings already given.
 */
#include "engine/animation/AnimatorController.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>

#include "engine/animation/ContentReader.h"
#include "engine/resources/ContentRoot.h"
#include "engine/templates/ContentError.h"

namespace engine::animation {
namespace {

// Built on the first call, so it exists whichever code asks first. Its shared pointers keep a
// controller alive while no animator uses it.
std::unordered_map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
  static std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> cache;
  return cache;
}

// The match is exact, so 'Bool' is refused. Fail does not return, which is why no value follows
// it.
ParameterType ReadParameterType(const ContentReader& reader) {
  const std::string type = reader.String("type");
  if (type == "bool") return ParameterType::Bool;
  if (type == "trigger") return ParameterType::Trigger;
  reader.Fail(fmt::format("type '{}' is neither 'bool' nor 'trigger'", type));
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view text, std::string fileName,
                                                                    const ClipResolver& resolveClip) {
  // The readers keep pointers into this document, so it must outlive them all; what the controller
  // keeps is copied out.
  const Json document = ContentReader::ParseDocument(text, fileName);
  const ContentReader root(document, fileName);
  root.ExpectObject({"parameters", "layers"});

  auto controller = std::make_shared<AnimatorController>();
  // Moved only now, after the parser and the root reader have used the name; the two read methods
  // below build their error places from _fileName.
  controller->_fileName = std::move(fileName);
  controller->ReadParameters(root);
  // An empty resolver, the default argument, selects the clip loader. The conditional yields a
  // temporary, whose life the reference extends to the end of the function.
  const ClipResolver& resolve = resolveClip ? resolveClip : ClipResolver(&AnimationClip::Load);
  const std::vector<ContentReader> layers = root.Elements("layers");
  if (layers.empty()) root.Fail("a controller needs at least one layer");
  for (const ContentReader& layer : layers) controller->ReadLayer(layer, resolve);
  controller->IndexBindings();
  return controller;
}

void AnimatorController::ReadParameters(const ContentReader& root) {
  for (const ContentReader& element : root.Elements("parameters")) {
    element.ExpectObject({"name", "type", "default"});
    Parameter parameter;
    parameter.Name = element.String("name");
    if (parameter.Name.empty()) element.Fail("a parameter needs a name");
    // From here errors name the parameter instead of its list position, as in
    // "Animators/Humanoid.json: parameter 'run': the name is used twice".
    const ContentReader named = element.Renamed(fmt::format("{}: parameter '{}'", _fileName, parameter.Name));
    parameter.Type = ReadParameterType(named);
    // Has tests presence, not value, so even "default": false is refused on a trigger.
    if (parameter.Type == ParameterType::Trigger && named.Has("default")) named.Fail("a trigger has no default");
    parameter.Default = named.Bool("default", false);
    const bool duplicate = std::any_of(_parameters.begin(), _parameters.end(),
                                       [&](const Parameter& other) { return other.Name == parameter.Name; });
    if (duplicate) named.Fail("the name is used twice");
    _parameters.push_back(std::move(parameter));
  }
  // Views into the names: built once the list stops growing, and the controller is never
  // copied or moved afterwards.
  for (std::size_t i = 0; i < _parameters.size(); ++i) {
    _parameterIndex.emplace_back(_parameters[i].Name, static_cast<int>(i));
  }
  // Names are unique by now, so the index never decides the order. Parameters 'run', 'attack' give
  // (attack, 1), (run, 0) for the binary search, while _parameters keeps file order.
  std::sort(_parameterIndex.begin(), _parameterIndex.end());
}

void AnimatorController::ReadLayer(const ContentReader& element, const ClipResolver& resolveClip) {
  element.ExpectObject({"name", "defaultState", "states", "transitions"});
  Layer layer;
  // An unnamed layer is called by its position, '0' for the first, since the layer joins _layers
  // only at the end of this method.
  layer.Name = element.String("name", fmt::format("{}", _layers.size()));
  const ContentReader reader = element.Renamed(fmt::format("{}: layer '{}'", _fileName, layer.Name));

  for (const ContentReader& stateElement : reader.Elements("states")) {
    stateElement.ExpectObject({"name", "clip", "speed", "loop", "interruptible"});
    State state;
    state.Name = stateElement.String("name");
    // '*' is reserved because a transition's "from" is compared with it before any state is looked
    // up.
    if (state.Name.empty() || state.Name == AnyState) stateElement.Fail("a state needs a name other than '*'");
    // This reader still wraps the layer's node and serves only for error places. Members must be
    // read through stateReader, which has the same place but the state's own node.
    const ContentReader named = reader.Renamed(fmt::format("{}: state '{}'", reader.Where(), state.Name));
    const ContentReader stateReader = stateElement.Renamed(named.Where());
    const bool duplicate = std::any_of(layer.States.begin(), layer.States.end(),
                                       [&](const State& other) { return other.Name == state.Name; });
    if (duplicate) named.Fail("the name is used twice");
    state.Speed = stateReader.Number("speed", 1.0f);
    if (state.Speed < 0.0f) named.Fail("'speed' must not be negative");
    state.Loop = stateReader.Bool("loop", false);
    state.Interruptible = stateReader.Bool("interruptible", true);
    const std::string clipPath = stateReader.String("clip");
    // A resolver's exception is rethrown as a ContentError that says which state asked for the
    // clip, and a null result is refused below. IndexBindings dereferences Clip unchecked and
    // relies on both.
    try {
      state.Clip = resolveClip(clipPath);
    } catch (const std::exception& error) {
      named.Fail(fmt::format("clip '{}': {}", clipPath, error.what()));
    }
    if (!state.Clip) named.Fail(fmt::format("clip '{}' not found", clipPath));
    layer.States.push_back(std::move(state));
  }
  if (layer.States.empty()) reader.Fail("a layer needs at least one state");

  // Positions handed out here stay valid because States no longer grows. An unmatched name ends in
  // Fail, so callers never get -1.
  auto stateIndex = [&](const ContentReader& place, const std::string& name) {
    for (std::size_t i = 0; i < layer.States.size(); ++i) {
      if (layer.States[i].Name == name) return static_cast<int>(i);
    }
    place.Fail(fmt::format("unknown state '{}'", name));
  };
  layer.DefaultState = stateIndex(reader, reader.String("defaultState"));

  const std::vector<ContentReader> transitions = reader.Elements("transitions");
  for (std::size_t t = 0; t < transitions.size(); ++t) {
    const ContentReader& raw = transitions[t];
    raw.ExpectObject({"from", "to", "conditions", "exitTime", "except"});
    const std::string from = raw.String("from");
    const std::string to = raw.String("to");
    const ContentReader place = raw.Renamed(fmt::format("{}: transition {} ({} -> {})", reader.Where(), t, from, to));
    Transition transition;
    transition.Description = fmt::format("{} -> {}", from, to);
    transition.To = stateIndex(place, to);
    const bool fromAny = from == AnyState;
    // The -1 for '*' is never used as an index: the final push tests fromAny first.
    const int fromState = fromAny ? -1 : stateIndex(place, from);
    for (const std::string& name : place.Strings("except")) {
      if (!fromAny) place.Fail("'except' is only for transitions from '*'");
      transition.Except.push_back(stateIndex(place, name));
    }
    for (const std::string& text : place.Strings("conditions")) {
      Condition condition;
      // '!run' gives Value false and the name 'run'; plain 'run' gives true. Empty text must not
      // reach front(); it fails below as an unknown parameter, since no parameter has an empty
      // name.
      condition.Value = text.empty() || text.front() != '!';
      const std::string_view name = condition.Value ? std::string_view(text) : std::string_view(text).substr(1);
      condition.Parameter = FindParameter(name);
      if (condition.Parameter < 0) place.Fail(fmt::format("unknown parameter '{}'", name));
      if (!condition.Value && _parameters[condition.Parameter].Type == ParameterType::Trigger) {
        place.Fail(fmt::format("trigger '{}' cannot be negated", name));
      }
      transition.Conditions.push_back(condition);
    }
    // Kept apart from the number, because an explicit exit time of 0 reads the same as the
    // fallback.
    transition.HasExitTime = place.Has("exitTime");
    transition.ExitTime = place.Number("exitTime", 0.0f);
    if (transition.ExitTime < 0.0f) place.Fail("'exitTime' must not be negative");
    // An empty condition list holds trivially, so such a transition would fire whenever it was
    // tried.
    if (!transition.HasExitTime && transition.Conditions.empty()) {
      place.Fail("a transition needs conditions or an exit time");
    }
    if (fromAny) layer.AnyStateTransitions.push_back(std::move(transition));
    else layer.States[fromState].Transitions.push_back(std::move(transition));
  }
  _layers.push_back(std::move(layer));
}

// Equal paths share one number across states and layers. With tracks Hips, Head in one state and
// Head, Arm in the next, the paths become Hips, Head, Arm and the bindings 0, 1 and 1, 2.
// TrackBindings runs parallel to the clip's tracks.
void AnimatorController::IndexBindings() {
  for (Layer& layer : _layers) {
    for (State& state : layer.States) {
      for (const AnimationClip::Track& track : state.Clip->Tracks()) {
        auto found = std::find(_bindingPaths.begin(), _bindingPaths.end(), track.Path);
        // insert returns the new element's place even after a reallocation, so the subtraction
        // below stays valid.
        if (found == _bindingPaths.end()) found = _bindingPaths.insert(_bindingPaths.end(), track.Path);
        state.TrackBindings.push_back(static_cast<int>(found - _bindingPaths.begin()));
      }
    }
  }
  _missingPathReported.assign(_bindingPaths.size(), 0);
}

// Different spellings that normalize alike share one controller. If reading or parsing throws,
// nothing is cached and the next call tries again.
std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view resourcePath) {
  std::string key = resources::ContentRoot::Normalize(resourcePath);
  auto& cache = Cache();
  if (auto found = cache.find(key); found != cache.end()) return found->second;
  const std::string& text = resources::ContentRoot::LoadText(key);
  auto controller = Parse(text, key + ".json");
  cache.emplace(std::move(key), controller);
  return controller;
}

// Animators that hold a controller keep it through their own shared pointer; only later loads read
// the files again.
void AnimatorController::ClearCache() {
  Cache().clear();
  AnimationClip::ClearCache();
}

int AnimatorController::FindParameter(std::string_view name) const {
  const auto found = std::lower_bound(_parameterIndex.begin(), _parameterIndex.end(), name,
                                      [](const auto& entry, std::string_view key) { return entry.first < key; });
  // lower_bound stops at the first name not less than the key, so equality must be checked: with
  // attack and run, 'jump' lands on run and gives -1.
  return found != _parameterIndex.end() && found->first == name ? found->second : -1;
}

int AnimatorController::ResolveParameter(std::uint32_t nameId, std::string_view name) const {
  // New slots start as Unresolved: id 5 on a table of 2 grows it to 6 and leaves 2 to 4 unmet. An
  // unknown name is stored as -1, a different value, so it is not searched again.
  if (nameId >= _parameterByNameId.size()) _parameterByNameId.resize(nameId + 1, Unresolved);
  return _parameterByNameId[nameId] = FindParameter(name);
}

int AnimatorController::FindState(std::size_t layer, std::string_view name) const {
  // A layer out of range gives the same -1 as an unknown name.
  if (layer >= _layers.size()) return -1;
  const std::vector<State>& states = _layers[layer].States;
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].Name == name) return static_cast<int>(i);
  }
  return -1;
}

bool AnimatorController::FirstReportOfMissingPath(std::size_t bindingIndex) const {
  // An index out of range counts as already reported, so it causes no message.
  if (bindingIndex >= _missingPathReported.size() || _missingPathReported[bindingIndex]) return false;
  _missingPathReported[bindingIndex] = 1;
  return true;
}

bool AnimatorController::FirstReportOfUnknownParameter(std::string_view name) const {
  const bool seen = std::find(_unknownParametersReported.begin(), _unknownParametersReported.end(), name) !=
                    _unknownParametersReported.end();
  // Stores a copy, as the caller's view may not outlive the call.
  if (!seen) _unknownParametersReported.emplace_back(name);
  return !seen;
}

}  // namespace engine::animation
