#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"

namespace engine::animation {

AnimationSystem::AnimationSystem() { _current = this; }

AnimationSystem::~AnimationSystem() {
  // Without this, an animator that outlives the system would call Leave on a destroyed object.
  for (Animator* animator : _animators) {
    if (animator) animator->_system = nullptr;
  }
  if (_current == this) _current = nullptr;
}

void AnimationSystem::Join(Animator& animator) {
  if (animator._system == this) return;
  if (animator._system) animator._system->Leave(animator);
  animator._system = this;
  animator._systemSlot = _animators.size();
  _animators.push_back(&animator);
}

void AnimationSystem::Leave(Animator& animator) {
  if (animator._system != this) return;
  _animators[animator._systemSlot] = nullptr;
  ++_holes;
  animator._system = nullptr;
}

void AnimationSystem::Compact() {
  std::size_t kept = 0;
  for (Animator* animator : _animators) {
    if (animator == nullptr) continue;
    // Slots must follow the move: [A, null, C] becomes [A, C] and C's slot goes from 2 to 1.
    // `kept` never passes the read position, so no unread entry is overwritten.
    animator->_systemSlot = kept;
    _animators[kept++] = animator;
  }
  _animators.resize(kept);
  _holes = 0;
}

void AnimationSystem::PrefetchAhead(std::size_t index, std::size_t count) const {
  // A large crowd's animators and bones do not stay in the cache from one frame to the next:
  // three animators ahead the object is asked for, two ahead its lists, one ahead its bones,
  // so each stage's reads find what the one before brought in.
  if (index + 3 < count) __builtin_prefetch(_animators[index + 3]);
  if (index + 2 < count && _animators[index + 2] != nullptr) _animators[index + 2]->PrefetchState();
  if (index + 1 < count && _animators[index + 1] != nullptr) _animators[index + 1]->PrefetchPose();
}

void AnimationSystem::Animate(float deltaTime) {
  if (_holes > 0) Compact();
  // Animators enabled by an event during the walk are appended and start next frame.
  const std::size_t count = _animators.size();
  for (std::size_t i = 0; i < count; ++i) {
    PrefetchAhead(i, count);
    if (Animator* animator = _animators[i]) animator->Advance(deltaTime);
  }
  if (_holes > 0) Compact();
}

}  // namespace engine::animation
