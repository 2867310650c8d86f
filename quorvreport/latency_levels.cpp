// Cache levels from a latency section: where the time of one dependent load rises by half or
// more between neighbouring sizes and stays up.
#include <cmath>

#include "quorvreport/cache_levels.h"

namespace {

// A step: the loads after it take at least 1.5 times as long as the last size before it.
const double minimumRise = 0.405465108108164;  // ln 1.5
// Loads at least this slow (the median of the last region) come from memory, not a cache.
const double ramNanoseconds = 40.0;
// Cache levels are at least four times apart in size.
const int32_t minimumRowsApart = 2;

struct Rise {
    int32_t lastRow;  // the last row before the step
    double rise;      // log of the time after over the time before
};

bool Usable(double ns) {
    return std::isfinite(ns) && ns > 0.0;
}

double MedianOf(const double *values, int32_t count) {
    double sorted[resultRows];
    for (int32_t i = 0; i < count; ++i) {
        int32_t j = i;
        for (; j > 0 && sorted[j - 1] > values[i]; --j) sorted[j] = sorted[j - 1];
        sorted[j] = values[i];
    }
    return count % 2 ? sorted[count / 2] : (sorted[count / 2 - 1] + sorted[count / 2]) / 2;
}

}  // namespace

void FindLatencyLevels(const LatencyTable &table, CacheLevels *levels) {
    *levels = CacheLevels();
    const int32_t rows = table.rowsMeasured < resultRows ? table.rowsMeasured : resultRows;
    if (rows < 3) return;
    double logs[resultRows];
    for (int32_t r = 0; r < rows; ++r) {
        const double ns = table.nanoseconds[r][randomChainColumn];
        if (!Usable(ns)) return;
        logs[r] = std::log(ns);
    }

    // Candidates: the lower of the next two sizes lies a step above the size before, and no
    // later size falls back below half a step above it. (So one slow size, the last one
    // included, is no step.)
    Rise candidates[resultRows];
    int32_t count = 0;
    for (int32_t b = 0; b + 2 < rows; ++b) {
        const double after = logs[b + 1] < logs[b + 2] ? logs[b + 1] : logs[b + 2];
        if (after - logs[b] < minimumRise) continue;
        bool staysUp = true;
        for (int32_t r = b + 1; r < rows; ++r)
            staysUp = staysUp && logs[r] >= logs[b] + minimumRise / 2;
        if (staysUp) candidates[count++] = Rise{b, logs[b + 1] - logs[b]};
    }

    // The largest rises first; one closer than two sizes to a kept one is part of it.
    int32_t kept[maxCacheSteps];
    int32_t keptCount = 0;
    for (int32_t n = 0; n < count && keptCount < maxCacheSteps; ++n) {
        int32_t largest = -1;
        for (int32_t i = 0; i < count; ++i)
            if (candidates[i].lastRow >= 0 &&
                (largest < 0 || candidates[i].rise > candidates[largest].rise))
                largest = i;
        const int32_t row = candidates[largest].lastRow;
        candidates[largest].lastRow = -1;
        bool apart = true;
        for (int32_t k = 0; k < keptCount; ++k)
            apart =
                apart && (row - kept[k] >= minimumRowsApart || kept[k] - row >= minimumRowsApart);
        if (apart) kept[keptCount++] = row;
    }
    if (keptCount == 0) return;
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
    // Caches from the smallest sizes up; the last region is RAM when its loads are that slow,
    // and always after three steps (a fourth cache level is unheard of).
    const int32_t last = keptCount;
    const double lastMedian =
        MedianOf(logs + levels->firstRow[last], levels->lastRow[last] - levels->firstRow[last] + 1);
    const bool ram = keptCount == maxCacheSteps || std::exp(lastMedian) >= ramNanoseconds;
    static const char *const caches[maxCacheSteps + 1] = {"L1", "L2", "L3", "L4"};
    for (int32_t i = 0; i <= keptCount; ++i)
        levels->label[i] = i == last && ram ? "RAM" : caches[i];
}
