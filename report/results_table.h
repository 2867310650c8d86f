// The one record between measuring and reporting: speeds, per-row MIPS, sizes, maxima
// and the summary figures of the last complete run.
#pragma once

#include <cstdint>

const int resultRows = 30;
const int resultColumns = 9;
// Rows of the reference tables; bounds summaryRows.
const int32_t referenceRows = 13;

struct ResultsTable {
    double speeds[resultRows][resultColumns];  // MB/s by row and storage column
    double mips[resultRows][5];                // [0] dot, [1] add, [2] copy, [3] average, [4] ratio
    int32_t usedBytes[resultRows];             // bytes used by both arrays of a row
    int32_t rowsMeasured;                      // rows of this run with at least one result
    int32_t resultsAvailable;                  // 1 once a run has its buffers; never cleared
    double maxDoubleDot;                       // largest double dot speed of this run, MB/s
    double maxSingleDot;                       // largest single dot speed of this run, MB/s
    int32_t summaryRows;                       // rows the summaries cover: min(rowsMeasured, 13)
    double ratioAverage[4];  // [0] FP to 2 MB, [1] integer to 2 MB, [2] FP to 16 MB, [3] int 16 MB
    double ratioStdDev[4];   // indexed as ratioAverage
};

extern ResultsTable resultsTable;

// The order in which every report prints a row's storage columns.
extern const int32_t reportColumnOrder[resultColumns];
