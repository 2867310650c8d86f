// The spread of a group's repeats in words.
#include "quorvreport/page/repeat_spread.h"

#include <cmath>
#include <cstdio>

// Measures how far a group's repeats disagree and puts it into words. SpreadOfRepeats goes through
// the measured cells, takes highest over lowest in each, and keeps the worst cell and the worst
// ratio of each operation. RepeatSpreadText names that worst cell, while DisagreementText speaks
// up when the ratio passes disturbedSpread and lists the operations concerned. Both compute the
// spread afresh and give "" for fewer than two repeats.
RepeatSpread SpreadOfRepeats(const ReportRun &run) {
    RepeatSpread spread{0, -1, -1, {1, 1, 1}};
    if (!run.spread) return RepeatSpread{1, -1, -1, {1, 1, 1}};
    const CellSpread &cells = *run.spread;
    const ResultsTable &table = run.section.table;
    for (int32_t r = 0; r < table.rowsMeasured && r < resultRows; ++r)
        for (int32_t op = 0; op < resultOperations; ++op)
            for (int32_t type = 0; type < resultTypes; ++type) {
                const int32_t column = ColumnOf(op, type);
                const double low = cells.low[r][column];
                const double high = cells.high[r][column];
                // Written as !(low > 0) so that a NaN is skipped as well as zero and negative
                // figures; this also keeps the division below from dividing by zero.
                if (cells.count[r][column] < 2 || !(low > 0) || !std::isfinite(high)) continue;
                const double ratio = high / low;
                // Updated before the near-tie test, whose continue would otherwise lose a slightly
                // larger ratio for this operation.
                if (ratio > spread.byOperation[op]) spread.byOperation[op] = ratio;
                // Of cells alike but for rounding, the first (double before single and integer).
                if (ratio <= spread.worst * (1 + 1e-9)) continue;
                spread.worst = ratio;
                spread.row = r;
                spread.column = column;
            }
    // The search starts from 0 so that even a cell with ratio 1 is recorded; if no cell was
    // usable, the result goes back to the neutral 1.
    if (spread.row < 0) spread.worst = 1;
    return spread;
}

namespace {

std::string Factor(double ratio, const char *format) {
    char text[32];
    std::snprintf(text, sizeof text, format, ratio);
    return text;
}

std::string RunsText(const ReportRun &run) {
    return "the " + std::to_string(run.spread->repeats) + " runs";
}

}  // namespace

std::string RepeatSpreadText(const ReportRun &run) {
    if (!run.spread || run.spread->repeats < 2) return "";
    const RepeatSpread spread = SpreadOfRepeats(run);
    if (spread.row < 0) return "";
    // Columns run through the operations within each type: with three operations, column 4 is
    // operation 1 (4 % 3) of type 1 (4 / 3).
    const int32_t op = spread.column % resultOperations;
    const int32_t type = spread.column / resultOperations;
    return "spread of " + RunsText(run) + " up to " + Factor(spread.worst, "%.2f\u00d7") +
           " (highest/lowest), the most in " + typeNames[type] + " " + operationNames[op] + " at " +
           std::to_string(run.section.table.usedBytes[spread.row] / 1000) + " KB";
}

std::string DisagreementText(const ReportRun &run) {
    if (!run.spread || run.spread->repeats < 2) return "";
    const RepeatSpread spread = SpreadOfRepeats(run);
    if (!(spread.worst > disturbedSpread)) return "";
    std::string operations;
    int32_t named = 0;
    // Counted beforehand so that the next loop knows which name is last: three names are joined by
    // ", " and then " and ", two by " and " alone. At least one is found, since the worst ratio is
    // also in byOperation.
    for (int32_t op = 0; op < resultOperations; ++op)
        if (spread.byOperation[op] > disturbedSpread) ++named;
    for (int32_t op = 0, given = 0; op < resultOperations; ++op) {
        if (!(spread.byOperation[op] > disturbedSpread)) continue;
        ++given;
        operations += given == 1 ? "" : given == named ? " and " : ", ";
        operations += operationNames[op];
    }
    return RunsText(run) + " differ by up to " + Factor(spread.worst, "%.1f\u00d7") + " in " +
           operations + ": the machine was disturbed; " +
           (run.spread->best ? "the figures here are the best of them, the undisturbed figure"
                             : "--best shows the undisturbed figure");
}
