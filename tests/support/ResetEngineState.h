#pragma once
// Puts every static of the engine back to its start: input and its backend, frame time, the
// fixed clock, the template, sprite, text and controller caches, the content root and the
// log level. Fixtures call it when they set up and when they tear down, so no test sees
// what another left behind.

namespace testing_support {

void ResetEngineState();

}  // namespace testing_support
