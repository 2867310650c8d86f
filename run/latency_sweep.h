// The latency sweep a run makes after its bandwidth section when --latency asks for it.
#pragma once

#include "core/panel_lines.h"
#include "run/run_part.h"

// For MeasurePart: the latency section's heading, a buffer for the largest size in 4 KB pages
// and one in 2 MB pages where they can be had, then for every size of the run a chain of each
// kind built and timed (the huge one only with its buffer), the Running Log
// refreshed after each figure and the row written once both are in; then the end, caches and
// notes lines.
extern const RunPart latencyPart;

// Once the section has begun: its title and headings and its rows (in the Test Panel the
// finished ones, in the Running Log those measured, the last of them selected).
int AddLatencyBlock(PanelList *list, PanelDialog dialog, PendingCells pending, int finished);
