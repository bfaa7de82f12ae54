#pragma once
// Registers the component types of game/roles with the component registry, so template and
// scene files can name them. Called once by game::RegisterGameComponents.

namespace game::roles {

void RegisterComponents();

}  // namespace game::roles
