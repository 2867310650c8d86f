// The loaded-latency part, the last of a run when --loaded-latency asks for it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/panel_lines.h"
#include "run/run_part.h"

// For MeasurePart: the section's heading; a team of one chase thread on the first usable CPU
// and a load thread on each of the next (all the others, or the first --threads count, at most
// those), each load thread with its own blocks of the chased size, first touched by itself;
// the chase buffer in 2 MB pages where they can be had, else 4 KB pages, its chain built by the
// chase thread. Then for each load kernel and delay a row (the Running Log refreshed after
// each); the end, notes and machine lines. No thread is left running and no block held,
// however it ends.
extern const RunPart loadedLatencyPart;

// Clears the loaded-latency record for a new run.
void ClearLoadedLatency();

// Once the section has begun: its title with the chase's CPU, size and pages and the load
// threads, its headings and its finished rows, the last of them selected.
int AddLoadedBlock(PanelList *list, PanelDialog dialog, PendingCells pending, int finished);

// Bytes of the chased buffer and of each load thread's blocks together: those of the run's
// largest size, raised to the first size of 8 times `l3KB` (KB of 1024 bytes) when the chase
// and `loadThreads` such buffers fit in half of `availableBytes`.
size_t LoadedBufferBytes(uint32_t l3KB, int32_t loadThreads, uint64_t availableBytes);
