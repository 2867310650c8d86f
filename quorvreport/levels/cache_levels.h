// The cache levels a run's own curves show: where the add and copy speeds step down between
// neighbouring sizes and stay down (the rule and its thresholds: docs/cache-levels.md).
#pragma once

#include <cstdint>

#include "quorvreport/levels/level_regions.h"
#include "report/latency_table.h"
#include "report/results_table.h"

// From rows 0 to rowsMeasured - 1 of `table`.
void FindCacheLevels(const ResultsTable &table, CacheLevels *levels);

// From the random-chain column of rows 0 to rowsMeasured - 1 of a latency section: a step is
// a rise of the time per load between neighbouring sizes that stays up (docs/cache-levels.md).
// The regions are named L1, L2, L3 from the smallest sizes up, and RAM for the last region
// when its loads are as slow as memory's; each level on its own, never merged.
void FindLatencyLevels(const LatencyTable &table, CacheLevels *levels);
