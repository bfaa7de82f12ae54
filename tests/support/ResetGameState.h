#pragma once
// Puts every static of the game and the engine back to its start: the event bus, the touch
// table, every published Instance, the tips sink, the installed game, the screen log, the
// shared data tables, and then the engine's own (ResetEngineState). Every game fixture calls
// it when it sets up and when it tears down.

namespace testing_support {

void ResetGameState();

}  // namespace testing_support
