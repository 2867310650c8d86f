// Agreement of the runs' levels, boundary by boundary.
#include "quorvreport/runs/shared_levels.h"

#include <algorithm>
#include <cstring>

// Merges the cache levels of several runs into one set where they agree, and words the outcome for
// the reader. FindRunLevels has to have filled each run's levels before FindSharedLevels compares
// them. It and LevelSourceOf both decide by hasLatency, so the source named is the one the levels
// were found from. LevelSourceText then works only from the counts, source and agreement left in
// SharedLevels.
LevelSource LevelSourceOf(const ReportRun &run) {
    return run.section.hasLatency ? levelsFromLatency : levelsFromBandwidth;
}

void FindRunLevels(const ResultsSection &section, CacheLevels *levels) {
    if (section.hasLatency) {
        FindLatencyLevels(section.latency.table, levels);
    } else {
        FindCacheLevels(section.table, levels);
    }
}

namespace {

// Runs with fewer rows are left out of the counts and cannot spoil the agreement. LevelSourceText
// spells this number out as "four", so the two must change together.
const int32_t minimumRowsForLevels = 4;

bool SameNames(const CacheLevels &a, const CacheLevels &b) {
    // Equal counts are needed before the loop, which indexes both label arrays by a's count.
    if (a.regionCount != b.regionCount) return false;
    for (int32_t i = 0; i < a.regionCount; ++i)
        if (std::strcmp(a.label[i], b.label[i]) != 0) return false;
    return true;
}

const char *SourceName(int32_t source) {
    switch (source) {
        case levelsFromBandwidth:
            return "the steps of the bandwidth curves";
        case levelsFromLatency:
            return "the latency steps";
        default:
            return "more than one source";
    }
}

}  // namespace

SharedLevels FindSharedLevels(const std::vector<ReportRun> &runs) {
    SharedLevels shared = SharedLevels();
    shared.source = -1;
    const CacheLevels *first = nullptr;
    bool agree = true;
    // The earliest and the latest last row before each step, over the runs.
    int32_t earliest[maxCacheSteps] = {};
    int32_t latest[maxCacheSteps] = {};
    for (const ReportRun &run : runs) {
        if (run.section.table.rowsMeasured < minimumRowsForLevels) continue;
        ++shared.runsWithCurves;
        const CacheLevels &levels = run.levels;
        if (levels.regionCount == 0) {
            // One run without levels rules out agreement, but the loop goes on because the counts
            // and the source are still reported.
            agree = false;
            continue;
        }
        const int32_t source = LevelSourceOf(run);
        // The first run with levels sets the source; a differing one turns it into -2, which no
        // later source matches, so it stays mixed. After the loop -2 becomes -1, which
        // LevelSourceText words as "their runs".
        shared.source = shared.runsWithLevels == 0 || shared.source == source ? source : -2;
        ++shared.runsWithLevels;
        if (!first) {
            first = &levels;
            // The last region has no step after it, so n regions give n - 1 boundaries.
            for (int32_t k = 0; k + 1 < levels.regionCount; ++k)
                earliest[k] = latest[k] = levels.lastRow[k];
        } else if (!SameNames(*first, levels)) {
            agree = false;
        } else {
            for (int32_t k = 0; k + 1 < levels.regionCount; ++k) {
                earliest[k] = std::min(earliest[k], levels.lastRow[k]);
                latest[k] = std::max(latest[k], levels.lastRow[k]);
            }
        }
    }
    if (shared.source == -2) shared.source = -1;
    if (!agree || !first) return shared;
    // Changes go to a copy, so an early return below leaves shared.levels empty and `agree` 0.
    CacheLevels levels = *first;
    for (int32_t k = 0; k + 1 < levels.regionCount; ++k) {
        // If a level ends at row 5 in one run and row 6 in another, it is cut to end at 5 and the
        // next starts at 7, leaving row 6 in neither. Ends at 5 and 7 are too far apart and count
        // as no agreement.
        if (latest[k] - earliest[k] > 1) return shared;
        levels.lastRow[k] = earliest[k];
        levels.firstRow[k + 1] = latest[k] + 1;
    }
    // The last level ends where the shortest of the runs ends.
    for (const ReportRun &run : runs)
        if (run.section.table.rowsMeasured >= minimumRowsForLevels && run.levels.regionCount > 0)
            levels.lastRow[levels.regionCount - 1] = std::min(
                levels.lastRow[levels.regionCount - 1], run.levels.lastRow[levels.regionCount - 1]);
    shared.levels = levels;
    shared.agree = 1;
    return shared;
}

std::string LevelSourceText(const SharedLevels &shared) {
    const std::string from = shared.source >= 0 ? SourceName(shared.source) : "their runs";
    // The order of these tests matters: each later sentence takes for granted that the cases
    // before it are ruled out, so the agreement texts are reached only with two runs or more.
    if (shared.runsWithCurves == 0)
        return "Cache levels: none, no run has the four sizes or more a step needs";
    if (shared.runsWithLevels == 0)
        return shared.runsWithCurves == 1 ? "Cache levels: none found in the bandwidth curves"
                                          : "Cache levels: none found in the bandwidth curves "
                                            "of any run";
    if (shared.runsWithCurves == 1) return "Cache levels: from " + from + " of the run";
    const std::string runs = std::to_string(shared.runsWithCurves) + " runs";
    if (shared.agree)
        return "Cache levels: from " + from + "; the " + runs +
               " agree within one size, shaded where all put a size in the same level";
    // With 3 runs of which 2 have levels, this reads "the 3 runs do not agree (2 found levels)".
    return "Cache levels: from " + from + "; the " + runs + " do not agree (" +
           std::to_string(shared.runsWithLevels) + " found levels), so each run's own are in " +
           "its strip under the chart and nothing is shaded";
}
