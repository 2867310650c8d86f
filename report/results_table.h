// The one record between measuring and reporting: speeds, per-row MIPS, sizes, maxima
// and the summary figures of the last complete run, with the operations that fill it.
#pragma once

#include <cstdint>

const int resultRows = 30;
const int resultColumns = 9;
// Rows of the reference tables; bounds summaryRows.
const int32_t referenceRows = 13;

// Storage columns of a row: 3 * data type (double, single, integer) + operation (dot, add,
// copy). A kernel's column is its role.
enum ResultColumn : int32_t {
    doubleDotColumn = 0,
    doubleAddColumn = 1,
    doubleCopyColumn = 2,
    singleDotColumn = 3,
    singleAddColumn = 4,
    singleCopyColumn = 5,
    integerDotColumn = 6,
    integerAddColumn = 7,
    integerCopyColumn = 8,
};

struct ResultsTable {
    double speeds[resultRows][resultColumns];  // MB/s by row and storage column
    double mips[resultRows][5];                // [0] dot, [1] add, [2] copy, [3] average, [4] ratio
    int32_t usedBytes[resultRows];             // bytes used by both arrays of a row
    int32_t rowsMeasured;                      // rows of this run with at least one result
    int32_t rowsFinished;                      // rows of this run with all nine results
    int32_t resultsAvailable;                  // 1 once a run has its buffers; never cleared
    double maxDoubleDot;                       // largest double dot speed of this run, MB/s
    double maxSingleDot;                       // largest single dot speed of this run, MB/s
    int32_t summaryRows;                       // rows the summaries cover: min(rowsMeasured, 13)
    double ratioAverage[4];  // [0] FP to 2 MB, [1] integer to 2 MB, [2] FP to 16 MB, [3] int 16 MB
    double ratioStdDev[4];   // indexed as ratioAverage
    double maxDoubleMflops;  // from maxDoubleDot, at the end of the last complete run
    double maxSingleMflops;  // from maxSingleDot, likewise
};

extern ResultsTable resultsTable;

// The order in which every report prints a row's storage columns.
extern const int32_t reportColumnOrder[resultColumns];

// Stores the speed of the kernel with storage `column` in `row`, and what follows from it
// by the kernel's role: the double dot (the first of a row) counts the row as measured, the
// two floating-point dots keep their maxima, the integer kernels give the row's MIPS.
void StoreSpeed(int32_t row, int32_t column, double speed);

// At the end of a complete run: summaryRows, the memory ratio figures (more than nine rows;
// the 16 MB ones only with all thirteen reference rows), the MIPS averages and ratios of the
// summary rows, and the maximum MFLOPS. The writer and the panels only read them.
void ComputeSummaries();
