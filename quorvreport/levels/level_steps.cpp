// The largest steps of a curve, kept apart, and the regions between them.
#include "quorvreport/levels/level_steps.h"

#include "report/results_table.h"

namespace {

// Turns a list of candidate steps into a few regions of rows. The biggest step left is picked
// again and again, one too near a picked step is dropped, and those kept, put back in row order,
// become the borders of the regions. MedianOf is the helper that needs no step list, for callers
// that compare levels of a curve.
const int32_t minimumRowsApart = 2;

}  // namespace

double MedianOf(const double *values, int32_t count) {
    double sorted[resultRows];
    for (int32_t i = 0; i < count; ++i) {
        int32_t j = i;
        for (; j > 0 && sorted[j - 1] > values[i]; --j) sorted[j] = sorted[j - 1];
        sorted[j] = values[i];
    }
    return count % 2 ? sorted[count / 2] : (sorted[count / 2 - 1] + sorted[count / 2]) / 2;
}

int32_t SplitAtLargestSteps(LevelStep *steps, int32_t count, int32_t rows, CacheLevels *levels) {
    int32_t kept[maxCacheSteps];
    int32_t keptCount = 0;
    for (int32_t n = 0; n < count && keptCount < maxCacheSteps; ++n) {
        int32_t largest = -1;
        for (int32_t i = 0; i < count; ++i)
            if (steps[i].lastRow >= 0 && (largest < 0 || steps[i].size > steps[largest].size))
                largest = i;
        // A step is taken before its distance is tested, so a rejected one is not picked again.
        // With steps after rows 3, 4 and 8, the largest first, 4 is dropped for lying one row from
        // 3, and the regions end at 3, 8 and rows - 1.
        const int32_t row = steps[largest].lastRow;
        steps[largest].lastRow = -1;
        bool apart = true;
        for (int32_t k = 0; k < keptCount; ++k)
            apart =
                apart && (row - kept[k] >= minimumRowsApart || kept[k] - row >= minimumRowsApart);
        if (apart) kept[keptCount++] = row;
    }
    if (keptCount == 0) return 0;
    for (int32_t i = 1; i < keptCount; ++i)
        for (int32_t j = i; j > 0 && kept[j - 1] > kept[j]; --j) {
            const int32_t t = kept[j];
            kept[j] = kept[j - 1];
            kept[j - 1] = t;
        }

    levels->regionCount = keptCount + 1;
    for (int32_t i = 0; i <= keptCount; ++i) {
        levels->firstRow[i] = i == 0 ? 0 : kept[i - 1] + 1;
        levels->lastRow[i] = i == keptCount ? rows - 1 : kept[i];
    }
    return keptCount;
}
