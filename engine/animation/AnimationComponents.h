#pragma once
// Registers the animation component types (Animator) with the component registry, so
// template and scene files can name them. Called once at start-up.

namespace engine::animation {

void RegisterComponents();

}  // namespace engine::animation
