#pragma once
// Registers every component type, the engine's and the game's, with the component registry,
// so template and scene files can name them. Called once at start-up (and by tests that load
// files).

namespace game {

void RegisterGameComponents();

}  // namespace game
