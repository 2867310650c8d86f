// The thread sections of a run: after its single-thread section, the nine kernels on N
// pinned threads at once over the run's sizes, one section for each thread count asked for.
#pragma once

#include <cstdint>
#include <cstdio>

#include "run/run_part.h"

// For MeasurePart with the thread count (at most the CPUs the process may use): one thread
// section. Rows are the run's sizes that give every thread at least 4 KB; the Running Log is
// refreshed after every kernel. No thread is left running and no block held, however it ends.
extern const RunPart threadPart;

// One thread section on `file` for each of the `countCount` counts in `counts`, in that
// order, up to the first that does not complete. Blocks for the whole time.
RunOutcome MeasureThreadSections(FILE *file, const int32_t *counts, int32_t countCount);
