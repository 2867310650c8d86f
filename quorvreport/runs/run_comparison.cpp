// The ratios of a run to the base, per size and per cache level of the base.
#include "quorvreport/runs/run_comparison.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "quorvreport/runs/median_groups.h"

// Divides a run's figures by those of a base run, size by size, and sums the ratios up per band of
// sizes. StartComparison resets the shared `comparison`, after which CountComparedRun keeps the
// first run it is given as the base. The ratio functions take their base as an argument and do not
// read that shared state. Rows are matched by the bytes they use, not by row number, so two runs
// may have measured different sizes. A missing row or figure travels on as NaN.
Comparison comparison;

namespace {

bool Measured(double figure) {
    // Turning away zero here also keeps Ratio from dividing by it.
    return std::isfinite(figure) && figure > 0.0;
}

// The row of `bytes` among the `rows` rows of `usedBytes`, or -1.
int32_t RowOfBytes(const int32_t *usedBytes, int32_t rows, int32_t bytes) {
    // The second bound keeps the search inside the fixed array even if `rows` is larger than
    // resultRows.
    for (int32_t r = 0; r < rows && r < resultRows; ++r)
        if (usedBytes[r] == bytes) return r;
    return -1;
}

double Ratio(double figure, double baseFigure) {
    return Measured(figure) && Measured(baseFigure) ? figure / baseFigure : std::nan("");
}

// The bytes of the base's row `row`: of its bandwidth rows, or beyond them of its latency rows
// (the same sizes row for row).
int32_t BaseRowBytes(const ReportRun &base, int32_t row) {
    const ResultsSection &section = base.section;
    // With 5 bandwidth rows, row 4 is read from the bandwidth table and row 5 from row 5 of the
    // latency table; the row number is not shifted.
    if (row < section.table.rowsMeasured) return section.table.usedBytes[row];
    return section.latency.table.usedBytes[row];
}

// The median of `ratio(row)` over the rows whose size lies in `band`.
template <typename RatioOfRow>
BandRatio BandMedian(const int32_t *usedBytes, int32_t rows, const ComparisonBands &bands,
                     int32_t band, RatioOfRow ratio) {
    // NaN ratios are collected too; what they count for in the median and in the number of sizes
    // is left to Statistics.
    std::vector<double> ratios;
    for (int32_t r = 0; r < rows && r < resultRows; ++r)
        if (BandOfBytes(bands, usedBytes[r]) == band) ratios.push_back(ratio(r));
    const CellStatistics statistics = Statistics(ratios);
    return BandRatio{statistics.median, statistics.count};
}

}  // namespace

void StartComparison(int32_t on) {
    comparison.on = on;
    comparison.runs = 0;
    comparison.base = ReportRun();
}

void CountComparedRun(const ReportRun &run) {
    // The test sees the count before this run, so only the first run gets past it, while later
    // ones are still counted.
    if (comparison.runs++ > 0) return;
    comparison.base = run;
    // The ratios need only the base's own section and its levels, so its thread sections need not
    // stay in memory for the whole comparison.
    comparison.base.threadSections.clear();
    comparison.base.threadSpreads.clear();
}

double SpeedRatio(const ReportRun &run, const ReportRun &base, int32_t row, int32_t column) {
    const ResultsTable &table = run.section.table;
    const ResultsTable &baseTable = base.section.table;
    const int32_t baseRow =
        RowOfBytes(baseTable.usedBytes, baseTable.rowsMeasured, table.usedBytes[row]);
    if (baseRow < 0) return std::nan("");
    return Ratio(table.speeds[row][column], baseTable.speeds[baseRow][column]);
}

int32_t ComparedChains(const ReportRun &run, const ReportRun &base) {
    if (!run.section.hasLatency || !base.section.hasLatency) return 0;
    const LatencyTable &table = run.section.latency.table;
    const LatencyTable &baseTable = base.section.latency.table;
    // An empty table ends the matter here, before ChainsMeasured is asked about it.
    if (table.rowsMeasured == 0 || baseTable.rowsMeasured == 0) return 0;
    const int32_t chains = ChainsMeasured(table);
    const int32_t baseChains = ChainsMeasured(baseTable);
    // With 4 chains in one run and 2 in the other, only chains 0 and 1 have a counterpart.
    return chains < baseChains ? chains : baseChains;
}

double LatencyRatio(const ReportRun &run, const ReportRun &base, int32_t row, int32_t chain) {
    if (chain >= ComparedChains(run, base)) return std::nan("");
    const LatencyTable &table = run.section.latency.table;
    const LatencyTable &baseTable = base.section.latency.table;
    const int32_t baseRow =
        RowOfBytes(baseTable.usedBytes, baseTable.rowsMeasured, table.usedBytes[row]);
    if (baseRow < 0) return std::nan("");
    return Ratio(table.nanoseconds[row][chain], baseTable.nanoseconds[baseRow][chain]);
}

ComparisonBands BandsOf(const ReportRun &base) {
    ComparisonBands bands{};
    const CacheLevels &levels = base.levels;
    // Without regions a single band from 0 to INT32_MAX takes in every size, so callers can loop
    // over bands without a special case.
    if (levels.regionCount == 0) {
        bands.count = 1;
        bands.label[0] = "all sizes";
        bands.firstBytes[0] = 0;
        bands.lastBytes[0] = INT32_MAX;
        return bands;
    }
    bands.count = levels.regionCount;
    for (int32_t i = 0; i < levels.regionCount; ++i) {
        bands.label[i] = levels.label[i];
        // The edges are kept as bytes rather than rows, so that a run with other rows than the
        // base can be placed in them.
        bands.firstBytes[i] = BaseRowBytes(base, levels.firstRow[i]);
        bands.lastBytes[i] = BaseRowBytes(base, levels.lastRow[i]);
    }
    return bands;
}

int32_t BandOfBytes(const ComparisonBands &bands, int32_t bytes) {
    // Both edges belong to the band. With bands 1000-4000 and 8000-16000, a size of 4000 is in
    // band 0 and 6000 in none.
    for (int32_t i = 0; i < bands.count; ++i)
        if (bytes >= bands.firstBytes[i] && bytes <= bands.lastBytes[i]) return i;
    return -1;
}

BandRatio BandSpeedRatio(const ReportRun &run, const ReportRun &base, const ComparisonBands &bands,
                         int32_t band, int32_t column) {
    const ResultsTable &table = run.section.table;
    // The rows walked are the run's, not the base's; SpeedRatio finds the base row for each.
    return BandMedian(table.usedBytes, table.rowsMeasured, bands, band,
                      [&](int32_t r) { return SpeedRatio(run, base, r, column); });
}

BandRatio BandLatencyRatio(const ReportRun &run, const ReportRun &base,
                           const ComparisonBands &bands, int32_t band, int32_t chain) {
    const LatencyTable &table = run.section.latency.table;
    return BandMedian(table.usedBytes, table.rowsMeasured, bands, band,
                      [&](int32_t r) { return LatencyRatio(run, base, r, chain); });
}

double ExportedRatio(double ratio) {
    // 1.23456 becomes 12345.6, rounds to 12346 and gives 1.2346; NaN and infinity pass through
    // unchanged.
    return std::isfinite(ratio) ? std::round(ratio * 10000.0) / 10000.0 : ratio;
}
