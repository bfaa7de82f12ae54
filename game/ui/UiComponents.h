#pragma once
// Registers the component types of game/ui with the component registry, so template
// and scene files can name them. Called once by game::RegisterGameComponents.

namespace game::ui {

void RegisterComponents();

}  // namespace game::ui
