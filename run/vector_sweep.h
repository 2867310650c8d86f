// The vector part of a run (--vector): the nine kernels and the streaming add and copy with
// the widest vector instructions the CPU has, after the run's own section, and on N threads
// after its thread sections.
#pragma once

#include "core/panel_lines.h"
#include "run/run_part.h"

// For MeasurePart: the run's vector section, on one thread over the run's sizes, from two
// 64-byte aligned buffers of the bandwidth sweep's size; the parameter is 0. The streaming
// kernels run at the sizes whose arrays outgrow the last cache level the machine reports.
extern const RunPart vectorPart;

// For MeasurePart with a thread count: a vector thread section, on the thread section's team
// and rows. No thread is left running and no block held, however it ends.
extern const RunPart vectorThreadPart;

// Each vector section's block in turn, the run's own first: a heading with its set (and
// thread count), the rows measured so far (the row under way with `pending` cells), then the
// streaming figures of the rows that have them.
int AddVectorBlocks(PanelList *list, PanelDialog dialog, PendingCells pending, int finished);
