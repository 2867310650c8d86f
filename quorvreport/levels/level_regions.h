// The cache levels of a run as regions of its sizes: what the two rules that find them
// (cache_levels.h) and the pieces they share (level_steps.h) fill, and what every output reads.
#pragma once

#include <cstdint>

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

// The label of the region `row` lies in, or "" when it lies in none.
const char *LevelOfRow(const CacheLevels &levels, int32_t row);
