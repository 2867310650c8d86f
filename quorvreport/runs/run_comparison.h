// --compare: every run beside a base, the first run selected: its figures divided by the
// base's at each size both runs have, and in each cache level of the base the median of those
// ratios (docs/quorvreport.md, "Machines side by side").
#pragma once

#include <cstdint>

#include "quorvreport/levels/level_regions.h"
#include "quorvreport/runs/report_runs.h"

struct Comparison {
    int32_t on;      // 1 with --compare
    int64_t runs;    // runs counted since StartComparison
    ReportRun base;  // the first of them, without its thread sections
};

extern Comparison comparison;

// Starts a new count of runs, the comparison on (1) or off (0).
void StartComparison(int32_t on);
// Counts `run`; the first one counted becomes the base.
void CountComparedRun(const ReportRun &run);

// The figure of row `row`, column `column` of the run's table divided by the base's at the same
// size (the same bytes used); NaN where the base has no row of that size or either figure is
// missing (not finite and above 0).
double SpeedRatio(const ReportRun &run, const ReportRun &base, int32_t row, int32_t column);
// The latency chains measured by both runs (LatencyColumn order), 0 unless both have latency
// rows.
int32_t ComparedChains(const ReportRun &run, const ReportRun &base);
// The ns per load of latency row `row`, chain `chain` of the run divided by the base's at the
// same size (above 1: the run waits longer); NaN as for SpeedRatio.
double LatencyRatio(const ReportRun &run, const ReportRun &base, int32_t row, int32_t chain);

// The bands the ratios are summed up in: the regions of the base's cache levels, each from
// the size of its first row to that of its last; a base without levels has one band of
// every size, "all sizes".
struct ComparisonBands {
    int32_t count;
    const char *label[maxCacheSteps + 1];
    int32_t firstBytes[maxCacheSteps + 1];  // bytes used by both arrays at its first size
    int32_t lastBytes[maxCacheSteps + 1];   // and at its last
};
ComparisonBands BandsOf(const ReportRun &base);

// The band of the size that uses `bytes`, or -1 when it lies in none.
int32_t BandOfBytes(const ComparisonBands &bands, int32_t bytes);

// A band's figure: the median of the ratios at the sizes of the band that both runs have,
// and how many sizes that is (0, and a NaN ratio, when there is none).
struct BandRatio {
    double ratio;
    int32_t sizes;
};
BandRatio BandSpeedRatio(const ReportRun &run, const ReportRun &base, const ComparisonBands &bands,
                         int32_t band, int32_t column);
BandRatio BandLatencyRatio(const ReportRun &run, const ReportRun &base,
                           const ComparisonBands &bands, int32_t band, int32_t chain);

// A ratio rounded to four decimals, as the exports give it.
double ExportedRatio(double ratio);
