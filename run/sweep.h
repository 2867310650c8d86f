// A whole run: every size, nine timed kernels each, the results file from heading to
// machine description, the Running Log refreshed after every kernel, ESC to cancel.
#pragma once

#include <cstdint>

// Name of the results file in the current directory.
extern const char resultsFileName[];

// How the last run ended, for the process exit status.
enum RunOutcome : int32_t { runCompleted = 0, runFailed = 1, runCancelled = 2 };

// The failure a run reports when a write of its results file fails.
extern const char writeFailureText[];

// Outcome of the most recent RunTests; runCompleted before any run.
extern RunOutcome runOutcome;

// One whole run. Returns 1 when it completed, 0 after a failure or a cancel (which also
// set quitRequested). Blocks for the whole run; reads no input but the escape state.
int32_t RunTests();
