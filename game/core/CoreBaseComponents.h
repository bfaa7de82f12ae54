#pragma once
// Registers the component types of game/core with the component registry, so template
// and scene files can name them. Called once by game::RegisterGameComponents.

namespace game::core {

void RegisterComponents();

}  // namespace game::core
