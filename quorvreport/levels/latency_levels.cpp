// Cache levels from a latency section: where the time of one dependent load rises by half or
// more between neighbouring sizes and stays up.
#include <cmath>

#include "quorvreport/levels/cache_levels.h"
#include "quorvreport/levels/level_steps.h"

namespace {

// A step: the loads after it take at least 1.5 times as long as the last size before it.
const double minimumRise = 0.405465108108164;  // ln 1.5
// Loads at least this slow (the median of the last region) come from memory, not a cache.
const double ramNanoseconds = 40.0;
bool Usable(double ns) {
    return std::isfinite(ns) && ns > 0.0;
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
    LevelStep candidates[resultRows];
    int32_t count = 0;
    for (int32_t b = 0; b + 2 < rows; ++b) {
        const double after = logs[b + 1] < logs[b + 2] ? logs[b + 1] : logs[b + 2];
        if (after - logs[b] < minimumRise) continue;
        bool staysUp = true;
        for (int32_t r = b + 1; r < rows; ++r)
            staysUp = staysUp && logs[r] >= logs[b] + minimumRise / 2;
        if (staysUp) candidates[count++] = LevelStep{b, logs[b + 1] - logs[b]};
    }

    const int32_t keptCount = SplitAtLargestSteps(candidates, count, rows, levels);
    if (keptCount == 0) return;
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
