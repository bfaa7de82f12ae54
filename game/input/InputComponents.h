#pragma once
// Registers the component types of game/input with the component registry, so template
// and scene files can name them. Called once by game::RegisterGameComponents.

namespace game::input {

void RegisterComponents();

}  // namespace game::input
