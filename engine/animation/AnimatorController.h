#pragma once
// A parsed animator controller (content/Animators/*.json): bool and trigger parameters, and
// layers of states (clip, speed, loop, interrupt rule) joined by transitions. Read-only once
// parsed; one instance per resource path is cached for the run and shared by every Animator
// that runs it. The Animator (Animator.h) holds the per-object state and applies the rules.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine::animation {

class ContentReader;

enum class ParameterType { Bool, Trigger };

class AnimatorController {
 public:
  // The name used for "from" in a transition that may leave any state.
  static constexpr std::string_view AnyState = "*";

  struct Parameter {
    std::string Name;
    ParameterType Type = ParameterType::Bool;
    bool Default = false;
  };
  // True when parameter `Parameter` holds `Value` (a trigger: is set).
  struct Condition {
    int Parameter = 0;
    bool Value = true;
  };
  struct Transition {
    int To = 0;
    // States an any-state transition does not leave (it never leaves its own target either).
    std::vector<int> Except;
    std::vector<Condition> Conditions;  // all must hold
    bool HasExitTime = false;
    float ExitTime = 0.0f;  // in normalized time: 1 is the end of the clip's first pass
    std::string Description;  // "idle -> run", for messages
  };
  struct State {
    std::string Name;
    std::shared_ptr<const AnimationClip> Clip;
    float Speed = 1.0f;
    bool Loop = false;
    // A state that cannot be interrupted ignores any-state transitions and leaves only
    // through its own.
    bool Interruptible = true;
    // Own transitions, tried in file order after the layer's any-state transitions.
    std::vector<Transition> Transitions;
    // For each track of the clip, its index in BindingPaths().
    std::vector<int> TrackBindings;
  };
  struct Layer {
    std::string Name;
    int DefaultState = 0;
    std::vector<State> States;
    std::vector<Transition> AnyStateTransitions;
  };

  AnimatorController() = default;
  AnimatorController(const AnimatorController&) = delete;
  AnimatorController& operator=(const AnimatorController&) = delete;

  using ClipResolver = std::function<std::shared_ptr<const AnimationClip>(std::string_view resourcePath)>;

  // Reads a controller from JSON text; `fileName` names it in errors, `resolveClip` turns the
  // states' clip paths into clips (by default AnimationClip::Load). Throws ContentError.
  static std::shared_ptr<const AnimatorController> Parse(std::string_view text, std::string fileName,
                                                         const ClipResolver& resolveClip = {});
  // The controller at a resource path ("Animators/Humanoid"), read once per run.
  static std::shared_ptr<const AnimatorController> Load(std::string_view resourcePath);
  // Forgets the cached controllers and clips (content root changed, tests).
  static void ClearCache();

  const std::string& FileName() const { return _fileName; }
  const std::vector<Parameter>& Parameters() const { return _parameters; }
  const std::vector<Layer>& Layers() const { return _layers; }
  // Every distinct track path of every clip; an Animator binds each to one of its objects.
  const std::vector<std::string>& BindingPaths() const { return _bindingPaths; }

  // The index of a parameter or of a state in a layer, or -1.
  int FindParameter(std::string_view name) const;
  // The same for a name the program numbered once (Animator::ParameterId): looked up by name
  // the first time this controller meets the number, then read from a table.
  int FindParameter(std::uint32_t nameId, std::string_view name) const {
    if (nameId < _parameterByNameId.size() && _parameterByNameId[nameId] != Unresolved) return _parameterByNameId[nameId];
    return ResolveParameter(nameId, name);
  }
  int FindState(std::size_t layer, std::string_view name) const;

  // Once-per-run diagnostics shared by all animators of this controller; true the first time.
  bool FirstReportOfMissingPath(std::size_t bindingIndex) const;
  bool FirstReportOfUnknownParameter(std::string_view name) const;

 private:
  static constexpr int Unresolved = -2;
  int ResolveParameter(std::uint32_t nameId, std::string_view name) const;
  void ReadParameters(const ContentReader& root);
  void ReadLayer(const ContentReader& reader, const ClipResolver& resolveClip);
  void IndexBindings();

  std::string _fileName;
  std::vector<Parameter> _parameters;
  std::vector<std::pair<std::string_view, int>> _parameterIndex;  // sorted by name
  std::vector<Layer> _layers;
  std::vector<std::string> _bindingPaths;
  mutable std::vector<char> _missingPathReported;
  mutable std::vector<std::string> _unknownParametersReported;
  // Parameter index (or -1) by program-wide name number; filled as numbers are first met.
  mutable std::vector<int> _parameterByNameId;
};

}  // namespace engine::animation
