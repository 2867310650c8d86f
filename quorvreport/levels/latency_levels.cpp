// Cache levels from a latency section: where the time of one dependent load rises by half or
// more between neighbouring sizes and stays up, a size on the way staying with the level below.
// The chain in huge pages where there is one: with 4 KB pages the TLB's reach makes steps of
// its own that are no cache level.
#include <algorithm>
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

// Whether the size `row` has reached the level after the step before it: its time lies within
// half a step of the lower of the next two sizes. A size on the way (a working set that almost
// fills a cache is still partly served by it) stays with the level below. The last size has
// none after it to tell.
bool ReachedLevelAfter(const double *logs, int32_t row, int32_t rows) {
    if (row + 1 >= rows) return true;
    const double after = row + 2 < rows ? std::min(logs[row + 1], logs[row + 2]) : logs[row + 1];
    return after - logs[row] <= minimumRise / 2;
}

// One disturbed size (other work on the machine slowed its random chain): its random figure
// leads its page figure, measured right after it, by a step more than at both neighbouring
// sizes do. Its lead is brought down to the larger of theirs. The random chain's lead over
// the page chain (the TLB's share) grows with the size, but not by a step at one size alone.
void MendDisturbedSizes(const LatencyTable &table, int32_t rows, double *logs) {
    double lead[resultRows];
    for (int32_t r = 0; r < rows; ++r) {
        const double page = table.nanoseconds[r][pageChainColumn];
        if (!Usable(page)) return;
        lead[r] = logs[r] - std::log(page);
    }
    for (int32_t r = 0; r < rows; ++r) {
        const double before = r > 0 ? lead[r - 1] : lead[r + 1];
        const double after = r + 1 < rows ? lead[r + 1] : lead[r - 1];
        if (lead[r] - std::max(before, after) >= minimumRise)
            logs[r] -= lead[r] - std::max(before, after);
    }
}

}  // namespace

void FindLatencyLevels(const LatencyTable &table, CacheLevels *levels) {
    *levels = CacheLevels();
    const int32_t rows = table.rowsMeasured < resultRows ? table.rowsMeasured : resultRows;
    if (rows < 3) return;
    double logs[resultRows];
    const int32_t chain =
        ChainsMeasured(table) > hugeChainColumn ? hugeChainColumn : randomChainColumn;
    for (int32_t r = 0; r < rows; ++r) {
        const double ns = table.nanoseconds[r][chain];
        if (!Usable(ns)) return;
        logs[r] = std::log(ns);
    }
    MendDisturbedSizes(table, rows, logs);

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
    for (int32_t k = 0; k < keptCount; ++k) {
        const int32_t first = levels->lastRow[k] + 1;
        if (first < levels->lastRow[k + 1] && !ReachedLevelAfter(logs, first, rows)) {
            levels->lastRow[k] = first;
            levels->firstRow[k + 1] = first + 1;
        }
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
