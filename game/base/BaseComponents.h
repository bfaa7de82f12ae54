#pragma once
// Registers the component types of game/base with the component registry, so template
// and scene files can name them. Called once by game::RegisterGameComponents.

namespace game::base {

void RegisterComponents();

}  // namespace game::base
