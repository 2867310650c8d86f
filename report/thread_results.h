// The thread sections of a run: for each thread count asked for, the aggregate MB/s of the
// nine kernels at each size that gives every thread its 4 KB, and the spreads of the threads'
// times. Filled by the run (or the reader), formatted by the writer and the panels.
#pragma once

#include <cstdint>

#include "core/extra_options.h"
#include "report/results_table.h"

// Thread sections one run can hold: one for each count of a --threads list.
const int32_t maxThreadSections = maxThreadCounts;

struct ThreadSection {
    int32_t threadCount;            // threads measuring at once
    int32_t rowsMeasured;           // rows with at least one result
    int32_t rowsFinished;           // rows with all nine results
    int32_t ended;                  // 1 once its last row was written (the spread line follows)
    int32_t usedBytes[resultRows];  // bytes of x and y of all threads together
    double speeds[resultRows][resultColumns];   // aggregate MB/s by row and storage column
    double spreads[resultRows][resultColumns];  // slowest / fastest thread time, likewise
    double rowSpread[resultRows];               // the largest of a row's spreads
    double worstSpread;                         // the largest of the section's row spreads
};

struct ThreadResults {
    int32_t sectionCount;  // sections of this run begun so far
    ThreadSection sections[maxThreadSections];
};

extern ThreadResults threadResults;

// Begins the next section of `threadCount` threads (none when all are taken); returns it.
ThreadSection *BeginThreadSection(int32_t threadCount);

// Stores a kernel's aggregate speed and spread into `row` of `section`, and the row's and
// the section's largest spread. The double dot (the first of a row) counts the row measured.
void StoreThreadSpeed(ThreadSection *section, int32_t row, int32_t column, double speed,
                      double spread);

// Forgets every thread section (a new run).
void ClearThreadResults();
