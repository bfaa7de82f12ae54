#pragma once
// SIGINT and SIGTERM end the run promptly in every state. While the run can stop by itself
// (its frame loop runs, or it is finishing: the report, the log), the first signal asks the
// loop to stop after its frame, and the run ends as a quit does (the autoplay report written,
// the log closed, exit code 0). A signal that comes while nothing would look at that request
// (start-up: opening the window, reading content or a recording), or a second one, ends the
// process at once with exit code 128 + the signal: nothing is half written then, since no game
// has started or the first signal's stop is stuck.

namespace app::StopSignals {

void Install();
// Called with true once the frame loop is about to run (a stop asked for before is applied),
// and with false when the run has nothing left that would end by itself.
void SetStopsGracefully(bool graceful);
// The signal that stopped the run, or 0.
int Received();

}  // namespace app::StopSignals
