// The thread sections of a run: after its single-thread section, the nine kernels on N
// pinned threads at once over the run's sizes, one section for each thread count asked for.
#pragma once

#include "core/panel_lines.h"
#include "run/run_part.h"

// For MeasurePart with the thread count (at most the CPUs the process may use): one thread
// section. Rows are the run's sizes that give every thread at least 4 KB; the Running Log is
// refreshed after every kernel. No thread is left running and no block held, however it ends.
extern const RunPart threadPart;

// Each thread section's block in turn: a heading with its thread count, the rows measured so
// far (the row under way with `pending` cells), the largest spread once it has ended.
int AddThreadBlocks(PanelList *list, PanelDialog dialog, PendingCells pending, int finished);
