// The thread sections of a run: after its single-thread section, the nine kernels on N
// pinned threads at once over the run's sizes, one section for each thread count asked for.
#pragma once

#include <cstdint>
#include <cstdio>

#include "run/sweep.h"

// Appends one thread section to `file` for each of the `countCount` counts in `counts`, in
// that order, each count at most the CPUs the process may use. Rows are the run's sizes
// that give every thread at least 4 KB; the Running Log is refreshed after every kernel.
// Stops at a cancel (every thread joined, the cancel mark written), at a failure to start
// the threads or allocate a thread's blocks, or at a write failure (each reported here).
// No thread is left running and no block held, however it ends. Blocks for the whole time.
RunOutcome MeasureThreadSections(FILE *file, const int32_t *counts, int32_t countCount);
