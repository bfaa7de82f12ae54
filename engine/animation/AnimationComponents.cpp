/*
 * Hands the Animator type to the component registry, the one type registered here.
 */
#include "engine/animation/AnimationComponents.h"

#include "engine/animation/Animator.h"
#include "engine/templates/ComponentRegistry.h"

namespace engine::animation {

void RegisterComponents() { ComponentRegistry::Register<Animator>(); }

}  // namespace engine::animation
