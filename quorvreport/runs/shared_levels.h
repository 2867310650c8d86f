// The cache levels a chart of several runs may shade behind all of them: only where every
// run with levels puts a size in the same level, their steps lying within one size of each
// other; otherwise none, and each run's own levels stay in its strip. It also says where the
// levels come from, so that the page can tell how sure it is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quorvreport/levels/cache_levels.h"
#include "quorvreport/runs/report_runs.h"

// Where a run's levels were found.
enum LevelSource : int32_t {
    levelsFromBandwidth,  // the steps of its add and copy curves (cache_levels.h)
    levelsFromLatency,    // the steps of its latency section (FindLatencyLevels)
};

// The source of a run's levels.
LevelSource LevelSourceOf(const ReportRun &run);

// A run's levels from that source: its latency section's steps when it has one (they show
// every level), else the steps of its bandwidth curves (only where those are steep).
void FindRunLevels(const ResultsSection &section, CacheLevels *levels);

struct SharedLevels {
    int32_t runsWithCurves;  // runs of four sizes or more, whose curves could show steps
    int32_t runsWithLevels;  // of them, runs whose levels were found
    int32_t agree;           // 1 when all runsWithCurves found the same levels, steps within
                             // one size of each other (and at least one did)
    // When they agree: each level over the sizes that every run puts in it; the sizes
    // between (where the runs' steps differ by one) lie in none. Empty otherwise.
    CacheLevels levels;
    int32_t source;  // the LevelSource of the runs with levels; -1 when none or mixed
};

// Of the runs that have rows.
SharedLevels FindSharedLevels(const std::vector<ReportRun> &runs);

// One line saying where the shading comes from and how far the runs agree, e.g. "Cache
// levels: from the steps of the bandwidth curves, the 3 runs agree within one size".
std::string LevelSourceText(const SharedLevels &shared);
