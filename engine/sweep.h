// A whole run: every size, nine timed kernels each, the results file from heading to
// machine description, the Running Log refreshed after every kernel, ESC to cancel.
#pragma once

#include <cstdint>

// Name of the results file in the current directory.
extern const char resultsFileName[];

// One whole run. Returns 1 when it completed, 0 after a failure or a cancel (which also
// set quitRequested). Blocks for the whole run; reads no input but the escape state.
int32_t RunTests();

// 1 when the escape state differs from runSettings.escBaseline (cancel), else 0.
int32_t CheckEscape();
