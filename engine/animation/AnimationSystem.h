#pragma once
// The animation service: advances every enabled Animator once per frame, in frame step 5
// (after frame tasks, before LateUpdate), in the order the animators were enabled. The
// application owns it and registers it as a FrameSystem; while it lives it is the current
// system, which animators join when enabled and leave when disabled or destroyed.

#include <cstddef>
#include <vector>

#include "engine/base/FrameSystem.h"

namespace engine::animation {

class Animator;

class AnimationSystem final : public FrameSystem {
 public:
  AnimationSystem();
  ~AnimationSystem() override;
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  // The system made last, until it is destroyed; nullptr when there is none.
  static AnimationSystem* Current() { return _current; }

  void Animate(float deltaTime) override;
  std::size_t AnimatorCount() const { return _animators.size() - _holes; }

 private:
  friend class Animator;

  void Join(Animator& animator);
  void Leave(Animator& animator);
  void Compact();
  void PrefetchAhead(std::size_t index, std::size_t count) const;

  static inline AnimationSystem* _current = nullptr;
  // nullptr marks an animator that left; the list is compacted at the next walk.
  std::vector<Animator*> _animators;
  std::size_t _holes = 0;
};

}  // namespace engine::animation
