// The cache levels a run's own curves show: where the add and copy speeds step down between
// neighbouring sizes and stay down (the rule and its thresholds: docs/cache-levels.md).
#pragma once

#include <cstdint>

#include "report/latency_table.h"
#include "report/results_table.h"

const int maxCacheSteps = 3;

// The sizes of a run split into regions, each a range of rows run from one level.
struct CacheLevels {
    int32_t regionCount;  // 0 when the curves show no step; otherwise steps + 1
    int32_t firstRow[maxCacheSteps + 1];
    int32_t lastRow[maxCacheSteps + 1];
    // "L1", "L2", "L3", "RAM"; a region that holds levels the curves do not tell apart is
    // named for all of them ("L1-L2", "L1-L3").
    const char *label[maxCacheSteps + 1];
};

// From rows 0 to rowsMeasured - 1 of `table`.
void FindCacheLevels(const ResultsTable &table, CacheLevels *levels);

// The label of the region `row` lies in, or "" when it lies in none.
const char *LevelOfRow(const CacheLevels &levels, int32_t row);

// From the random-chain column of rows 0 to rowsMeasured - 1 of a latency section: a step is
// a rise of the time per load between neighbouring sizes that stays up (docs/cache-levels.md).
// The regions are named L1, L2, L3 from the smallest sizes up, and RAM for the last region
// when its loads are as slow as memory's; each level on its own, never merged.
void FindLatencyLevels(const LatencyTable &table, CacheLevels *levels);
