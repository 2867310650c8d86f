// The built-in reference speeds and MIPS the summaries compare a run with.
#pragma once

#include "report/results_table.h"

// MB/s by row (4 KB to 16384 KB) and storage column.
extern const double MemoryRatioReference[referenceRows][resultColumns];

// Reference integer MIPS averages by row.
extern const double MipsReference[referenceRows];
