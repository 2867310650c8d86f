// The lines of a thread section of the results file, through the one writer of results_file.
#pragma once

#include <cstdint>
#include <cstdio>

#include "report/thread_results.h"

// A thread section's lines, after the single-thread section of the same run; the machine
// lines, the allocation failure and the cancel mark are those of results_file.h.
void WriteThreadHeading(FILE *file, int32_t threadCount);  // title, seconds and start, kernels
void WriteThreadColumnHeading(FILE *file);                 // data types, units, empty line
void WriteThreadRowLine(FILE *file, const ThreadSection &section, int row);
// Spread, end and machine lines (no flush).
void WriteThreadEnd(FILE *file, const ThreadSection &section);
