// The bandwidth sweep, the first part of every run: every size, the nine timed kernels each.
#pragma once

#include "core/panel_lines.h"
#include "run/run_part.h"

// Its heading, work buffers, rows and tail (end line, memory ratio, MIPS) for MeasurePart.
extern const RunPart bandwidthPart;

// Clears every speed of the results table for a new run.
void ClearSpeeds();

// The heading block and the rows measured so far; in the Test Panel the memory ratio (with
// more than 9 rows) and the MIPS blocks after them. The Running Log finishes the heading and
// the rows finished; its selection is the last row shown.
int AddBandwidthBlock(PanelList *list, PanelDialog dialog, PendingCells pending, int finished);
