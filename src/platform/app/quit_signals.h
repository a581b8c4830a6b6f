#pragma once
// Termination signals (SIGTERM, SIGINT, SIGHUP) as the player's quit: the handler only sets a flag
// that the frame loop reads, so the run ends as a closed window ends it (quit callbacks, flush,
// dump). A second signal while that runs ends the process at once.

namespace engine {

/// Installs the handlers and keeps SDL from installing its own, which turn the signals into quit
/// events that a run without a window never reads. Call before SDL starts.
void CatchQuitSignals();
/// True once a termination signal has arrived.
bool QuitSignalled();

}  // namespace engine
