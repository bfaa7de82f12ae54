#pragma once
// Sets up a run of the game from the command line and runs it to the end.

#include <string>

#include "app/RunOptions.h"

namespace app {

std::string VersionLine();
// Returns the process exit code.
int RunGame(const RunOptions& options);
// Safe to call from a signal handler: asks the frame loop to stop after this frame.
void RequestQuit();

}  // namespace app
