// The one record between measuring and reporting: speeds, per-row MIPS, sizes, maxima
// and the summary figures of the last complete run, and the names of its slots.
#pragma once

#include <cstdint>

#include "core/results_grid.h"

const int resultRows = 30;
// Rows of the reference tables; bounds summaryRows.
const int32_t referenceRows = 13;

// The figures of a MIPS row, in the order the table prints them.
enum MipsSlot : int32_t { mipsDot, mipsAdd, mipsCopy, mipsAverage, mipsRatio };
const int mipsSlots = 5;

// The memory ratio's figures: two lines ("to 2MB", "to 16MB"), each with a floating-point
// and an integer group. The lines print the integer group first.
enum RatioGroup : int32_t { floatingPointGroup, integerGroup };
const int32_t ratioLineCount = 2;
const int ratioSlots = 4;
constexpr int32_t RatioSlot(int32_t line, int32_t group) {
    return 2 * line + group;
}

struct ResultsTable {
    double speeds[resultRows][resultColumns];  // MB/s by row and storage column
    double mips[resultRows][mipsSlots];        // by MipsSlot: dot, add, copy, average, ratio
    int32_t usedBytes[resultRows];             // bytes used by both arrays of a row
    int32_t rowsMeasured;                      // rows of this run with at least one result
    int32_t rowsFinished;                      // rows of this run with all nine results
    int32_t resultsAvailable;                  // 1 once a run has its buffers; never cleared
    double maxDoubleDot;                       // largest double dot speed of this run, MB/s
    double maxSingleDot;                       // largest single dot speed of this run, MB/s
    int32_t summaryRows;                       // rows the summaries cover: min(rowsMeasured, 13)
    double ratioAverage[ratioSlots];           // by RatioSlot(line, group)
    double ratioStdDev[ratioSlots];            // indexed as ratioAverage
    double maxDoubleMflops;  // from maxDoubleDot, at the end of the last complete run
    double maxSingleMflops;  // from maxSingleDot, likewise
};

extern ResultsTable resultsTable;
