// The colour of each run, the same in charts and tables.
#pragma once

#include <cstddef>

// The colour of the run at `run` in the list of runs.
const char *RunColour(size_t run);
