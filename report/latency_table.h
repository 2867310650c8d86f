// The record the latency sweep fills: nanoseconds per load by row for the two chains, and
// what the machine says of its caches; the writer and the panels only read it.
#pragma once

#include <cstdint>

#include "report/results_table.h"

// The two figures of a row.
enum LatencyColumn : int32_t {
    randomChainColumn = 0,  // one random cycle through every line of the buffer
    pageChainColumn = 1,    // each page's lines in random order, the pages in random order
    hugeChainColumn = 2,    // the random cycle over a buffer in 2 MB pages
};
const int32_t latencyColumns = 3;
// The chains' names, by LatencyColumn, as the exports and the page give them.
constexpr const char *latencyChainNames[latencyColumns] = {"random", "page", "huge"};

struct LatencyTable {
    double nanoseconds[resultRows][latencyColumns];  // ns per load by row and LatencyColumn
    int32_t usedBytes[resultRows];  // bytes chased in row r: those of bandwidth row r
    int32_t rowsMeasured;           // rows with the random figure
    int32_t rowsFinished;           // rows with both figures
    int32_t begun;                  // 1 once this run's latency part has begun
    char cachesText[160];           // "L1d 48 KB, L2 1024 KB, L3 32768 KB", or "none"
    // 1 when the section has the Huge column (every run now; files of earlier versions have
    // the first two only); with it, 1 when huge pages were had, else why not.
    int32_t hugeColumn;
    int32_t hugeAvailable;
    char hugeAbsentText[120];  // "transparent huge pages set to never"
};

extern LatencyTable latencyTable;

// Stores the figure of `column` in `row`; the random one counts the row as measured.
void StoreLatency(int32_t row, int32_t column, double nanoseconds);

// The chains with figures in the table: the random and page-ordered ones, then the huge one
// when the section has its column and huge pages were had.
int32_t ChainsMeasured(const LatencyTable &table);

// Clears the record for a new run.
void ResetLatencyTable();
