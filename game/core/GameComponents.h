#pragma once
// Registers every game component type with the engine's component registry, so template and
// scene files can name them. Called once at start-up (and by tests that load files).

namespace game {

void RegisterGameComponents();

}  // namespace game
