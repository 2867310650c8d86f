// Cache levels from the curves: one typical curve from the six add and copy curves, split
// where it steps down for good, each step at least 22 % in the median speed.
#include "quorvreport/levels/cache_levels.h"

#include <cmath>

#include "quorvreport/levels/level_steps.h"

namespace {

// Add and copy of each data type, in storage columns.
const int32_t stepColumns[6] = {1, 2, 4, 5, 7, 8};
// A step is a fall of the median speed to 78 % or less (on the log scale of the curve).
const double minimumStep = 0.248461359298499;  // ln(1 / 0.78)
struct StepList {
    LevelStep steps[resultRows];  // size: the fall of the median, log scale
    int32_t count;
};

double Mean(const double *values, int32_t count) {
    double sum = 0.0;
    for (int32_t i = 0; i < count; ++i) sum += values[i];
    return sum / count;
}

// The typical curve: for each size, the mean over the usable curves of the log speed
// relative to that curve's own median. False when no curve is usable.
bool TypicalCurve(const ResultsTable &table, int32_t rows, double *curve) {
    int32_t used = 0;
    for (int32_t r = 0; r < rows; ++r) curve[r] = 0.0;
    for (int32_t column : stepColumns) {
        double logs[resultRows];
        bool usable = true;
        for (int32_t r = 0; r < rows && usable; ++r) {
            const double speed = table.speeds[r][column];
            usable = std::isfinite(speed) && speed > 0.0;
            if (usable) logs[r] = std::log(speed);
        }
        if (!usable) continue;
        const double median = MedianOf(logs, rows);
        for (int32_t r = 0; r < rows; ++r) curve[r] += logs[r] - median;
        ++used;
    }
    for (int32_t r = 0; r < rows; ++r) curve[r] /= used > 0 ? used : 1;
    return used > 0;
}

// Splits curve[lo..hi] where a higher part before is best told from a lower part after (each
// at least two sizes), keeps the split when the medians fall by a step and the curve stays
// down after it, and goes on in both parts.
void SplitAtSteps(const double *curve, int32_t lo, int32_t hi, StepList *list) {
    int32_t best = -1;
    double bestScore = 0.0;
    for (int32_t b = lo + 1; b + 2 <= hi; ++b) {
        const int32_t left = b - lo + 1;
        const int32_t right = hi - b;
        const double score = (Mean(curve + lo, left) - Mean(curve + b + 1, right)) *
                             std::sqrt(static_cast<double>(left) * right / (left + right));
        if (score > bestScore) {
            bestScore = score;
            best = b;
        }
    }
    if (best < 0) return;
    const double before = MedianOf(curve + lo, best - lo + 1);
    const double after = MedianOf(curve + best + 1, hi - best);
    const double drop = before - after;
    if (drop < minimumStep) return;
    // It stays down: the two sizes after the step lie at least half a step below the level
    // before it (one slow size is no step; more steps may follow within the part after).
    for (int32_t r = best + 1; r <= best + 2 && r <= hi; ++r)
        if (curve[r] > before - minimumStep / 2) return;
    list->steps[list->count++] = LevelStep{best, drop};
    SplitAtSteps(curve, lo, best, list);
    SplitAtSteps(curve, best + 1, hi, list);
}

}  // namespace

void FindCacheLevels(const ResultsTable &table, CacheLevels *levels) {
    *levels = CacheLevels();
    const int32_t rows = table.rowsMeasured < resultRows ? table.rowsMeasured : resultRows;
    double curve[resultRows];
    if (rows < 4 || !TypicalCurve(table, rows, curve)) return;
    StepList found;
    found.count = 0;
    SplitAtSteps(curve, 0, rows - 1, &found);

    const int32_t keptCount = SplitAtLargestSteps(found.steps, found.count, rows, levels);
    if (keptCount == 0) return;

    // Named from RAM downwards: the curves of scalar code often show no step between the
    // first caches, and those merge into the lowest region.
    static const char *const names[maxCacheSteps][maxCacheSteps + 1] = {
        {"L1-L3", "RAM", "", ""}, {"L1-L2", "L3", "RAM", ""}, {"L1", "L2", "L3", "RAM"}};
    for (int32_t i = 0; i <= keptCount; ++i) levels->label[i] = names[keptCount - 1][i];
}
