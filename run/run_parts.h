// The parts of a run in the order the results file has them, as one table: what asks for each
// part, how it is measured, how its record is cleared for a new run, and its block in the
// Test Panel and the Running Log. RunTests and the panels walk it; a new part is a row of it.
#pragma once

#include <cstdint>

#include "core/extra_options.h"
#include "core/panel_lines.h"
#include "run/run_part.h"

// A part's block in a results list, after the blocks of the parts before it, from its record
// alone (asked for or not: a part not run leaves its record cleared and adds nothing). For
// the Running Log, takes the lines finished before it and returns them with those of the block
// that are finished; the row it shows under way, if any, becomes the selected line. The Test
// Panel passes pendingAsZero and counts every line finished.
typedef int (*PanelBlock)(PanelList *list, PanelDialog dialog, PendingCells pending, int finished);

struct RunPartRow {
    int32_t ExtraOptions::*askedBy;  // the flag that asks for the part; nullptr: every run
    const RunPart *part;             // measured by MeasurePart
    // 1: a section for each --threads count in their order, the count its parameter (none
    // without --threads); 0: one, its parameter 0.
    int32_t perThreadCount;
    void (*clearRecord)();  // at the start of every run, the part asked for or not; or nullptr
    PanelBlock addBlock;    // or nullptr, for a part shown in another part's block
};

extern const RunPartRow runParts[];
extern const int32_t runPartCount;
