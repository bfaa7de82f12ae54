#pragma once
// Small fixtures for the animation tests: clips and controllers parsed from inline JSON, and
// a component that records the animation events it receives.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"

namespace animation_fixtures {

// Clips by resource path, for controllers parsed from text.
class ClipSet {
 public:
  ClipSet& Add(const std::string& path, const std::string& json) {
    _clips[path] = engine::animation::AnimationClip::Parse(json, path + ".json");
    return *this;
  }
  engine::animation::AnimatorController::ClipResolver Resolver() const {
    return [this](std::string_view path) -> std::shared_ptr<const engine::animation::AnimationClip> {
      auto found = _clips.find(std::string(path));
      if (found == _clips.end()) throw std::runtime_error("no such clip");
      return found->second;
    };
  }

 private:
  std::map<std::string, std::shared_ptr<const engine::animation::AnimationClip>> _clips;
};

inline std::shared_ptr<const engine::animation::AnimatorController> ParseController(const std::string& json,
                                                                                    const ClipSet& clips) {
  return engine::animation::AnimatorController::Parse(json, "Animators/Test.json", clips.Resolver());
}

// Records "<tag>:<event>" for every event it receives, in order, into a shared log.
class EventRecorder : public engine::Component {
  ENGINE_COMPONENT(EventRecorder)

 public:
  std::vector<std::string>* Log = nullptr;
  std::string Tag = "recorder";

  void OnStart() { Record("Start"); }
  void OnHalf() { Record("Half"); }
  void OnEnd() { Record("End"); }

 private:
  void Record(const char* event) {
    if (Log) Log->push_back(Tag + ":" + event);
  }
};

}  // namespace animation_fixtures
