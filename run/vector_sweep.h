// The vector part of a run (--vector): the nine kernels and the streaming add and copy with
// the widest vector instructions the CPU has, after the run's own section, and on N threads
// after its thread sections.
#pragma once

#include <cstdint>
#include <cstdio>

#include "run/run_part.h"

// For MeasurePart: the run's vector section, on one thread over the run's sizes, from two
// 64-byte aligned buffers of the bandwidth sweep's size; the parameter is 0. The streaming
// kernels run at the sizes whose arrays outgrow the last cache level the machine reports.
extern const RunPart vectorPart;

// For MeasurePart with a thread count: a vector thread section, on the thread section's team
// and rows. No thread is left running and no block held, however it ends.
extern const RunPart vectorThreadPart;

// One vector thread section on `file` for each of the `countCount` counts in `counts`, in that
// order, up to the first that does not complete. Blocks for the whole time.
RunOutcome MeasureVectorThreadSections(FILE *file, const int32_t *counts, int32_t countCount);
