#pragma once
// Registers the component types of game/world with the component registry, so template
// and scene files can name them. Called once by game::RegisterGameComponents.

namespace game::world {

void RegisterComponents();

}  // namespace game::world
