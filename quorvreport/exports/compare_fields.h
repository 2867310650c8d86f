// What the exports add with --compare (run_comparison.h): each CSV line of a run's own section
// and latency rows ends in the base's level of its size, its ratio to the base and the median
// ratio of that level (a JSON item's "comparison" object has the same figures, json_parts.h).
#pragma once

#include <cstdint>
#include <string>

#include "quorvreport/runs/run_comparison.h"

// The heading's names of the three columns, each after a comma.
extern const char compareCsvColumns[];
// The three columns left empty, for thread sections' lines.
extern const char compareCsvBlank[];

// The ratios of one run to comparison.base, worked out once for its lines.
struct ComparedLines {
    ComparisonBands bands;
    // The median ratio of each band, by column and by latency chain.
    BandRatio speed[maxCacheSteps + 1][resultColumns];
    BandRatio latency[maxCacheSteps + 1][latencyColumns];
};
ComparedLines CompareLines(const ReportRun &run);

// ",BASE_LEVEL,RATIO,LEVEL_RATIO" of bandwidth row `row`, column `column` of the run; the
// fields empty where the base has no figure of that size.
std::string CompareCsvKernel(const ComparedLines &lines, const ReportRun &run, int32_t row,
                             int32_t column);
// The same of latency row `row`, chain `chain`.
std::string CompareCsvLatency(const ComparedLines &lines, const ReportRun &run, int32_t row,
                              int32_t chain);
