// The record the latency sweep fills: nanoseconds per load by row for the two chains, and
// what the machine says of its caches; the writer and the panels only read it.
#pragma once

#include <cstdint>

#include "report/results_table.h"

// The two figures of a row.
enum LatencyColumn : int32_t {
    randomChainColumn = 0,  // one random cycle through every line of the buffer
    pageChainColumn = 1,    // each page's lines in random order, the pages in random order
};

struct LatencyTable {
    double nanoseconds[resultRows][2];  // ns per load by row and LatencyColumn
    int32_t usedBytes[resultRows];      // bytes chased in row r: those of bandwidth row r
    int32_t rowsMeasured;               // rows with the random figure
    int32_t rowsFinished;               // rows with both figures
    int32_t begun;                      // 1 once this run's latency part has begun
    char cachesText[160];               // "L1d 48 KB, L2 1024 KB, L3 32768 KB", or "none"
};

extern LatencyTable latencyTable;

// Stores the figure of `column` in `row`; the random one counts the row as measured.
void StoreLatency(int32_t row, int32_t column, double nanoseconds);

// Clears the record for a new run.
void ResetLatencyTable();
