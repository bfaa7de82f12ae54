#pragma once
// Registers the component types of game/platform with the component registry, so template
// and scene files can name them. Called once by game::RegisterGameComponents.

namespace game::platform {

void RegisterComponents();

}  // namespace game::platform
