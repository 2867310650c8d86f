// What the two cache-level rules share: picking the largest steps of a curve, far enough
// apart, and splitting a run's rows at them.
#pragma once

#include <cstdint>

#include "quorvreport/levels/level_regions.h"

// A step found between two neighbouring sizes.
struct LevelStep {
    int32_t lastRow;  // the last row before the step; -1 once taken
    double size;      // how large the step is, on the log scale of the curve
};

// The median of values[0..count - 1], count from 1 to resultRows.
double MedianOf(const double *values, int32_t count);

// Keeps at most maxCacheSteps of the `count` steps, the largest first, leaving out one closer
// than two sizes to a step already kept (cache levels are at least four times apart), and
// splits rows 0 to rows - 1 at them into levels' regions. Labels are the caller's. Returns
// how many steps were kept; with none, levels is left as it is. Takes the steps it reads.
int32_t SplitAtLargestSteps(LevelStep *steps, int32_t count, int32_t rows, CacheLevels *levels);
