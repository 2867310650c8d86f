// Headline figures: double copy, the kernel other benchmarks also print, at the two places.
#include "quorvreport/page/headline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/kernel_facts.h"
#include "quorvreport/page/page_parts.h"
#include "quorvreport/text/number_text.h"

namespace {

// Turns one run's table rows into short text with units, read at two places: row 0 and a shared
// last row. That shared row comes from folding every run through AddToSharedRows and letting
// SharedLastRowOf choose. The caller finds it first and passes the same value to HeadlineFigures
// or RunSummary for each run, which keeps the figures comparable. A run may have fewer rows than
// the shared one, so both check it against rowsMeasured before indexing.
const int32_t headlineColumn = doubleCopyColumn;
// HeadlineFigures prints this label, while Summary spells out "double copy" itself, so a changed
// table label alters only the former.
const std::string headlineKernel =
    std::string(typeFacts[doubleType].label) + " " + operationNames[copyOperation];

// Integer division drops the remainder: 4096 bytes reads "4 KB". The row is not checked here, so
// callers pass only measured rows.
std::string KB(const ReportRun &run, int32_t row) {
    return std::to_string(run.section.table.usedBytes[row] / 1000) + " KB";
}

std::string GBText(double mbPerSecond) {
    if (!std::isfinite(mbPerSecond)) return WholeNumber(mbPerSecond) + " MB/s";
    char text[64];
    // The limit is in MB/s, before the division: 19708 gives "19.7 GB/s", 250000 gives "250 GB/s".
    std::snprintf(text, sizeof text, mbPerSecond < 100000 ? "%.1f GB/s" : "%.0f GB/s",
                  mbPerSecond / 1000);
    return text;
}

std::string NsText(double nanoseconds) {
    if (!std::isfinite(nanoseconds)) return WholeNumber(nanoseconds) + " ns";
    char text[64];
    std::snprintf(text, sizeof text, nanoseconds < 10 ? "%.1f ns" : "%.0f ns", nanoseconds);
    return text;
}

// The text starts with a space so that it can follow a figure directly.
std::string AtRow(const ReportRun &run, int32_t row) {
    const std::string level = LevelOfRow(run.levels, row);
    return level.empty() ? " at " + KB(run, row) : " in " + level + " (" + KB(run, row) + ")";
}

// "; one load 1.3 ns in L1 (4 KB), 180 ns in RAM (1048576 KB)" from the latency section;
// with huge-page figures "; one load 1.3 ns in L1 (4 KB); one load from RAM: 141 ns (2 MB
// pages), 196 ns (4 KB pages)", so that the page walks of 4 KB pages are not read as the
// memory's latency.
std::string LoadTimes(const ReportRun &run, int32_t sharedLastRow) {
    // Row 0 is read below without a further check, so a section without rows must leave here.
    if (!run.section.hasLatency || run.section.latency.table.rowsMeasured <= 0) return "";
    const LatencyTable &latency = run.section.latency.table;
    const bool huge = ChainsMeasured(latency) > hugeChainColumn;
    const int32_t first = huge ? hugeChainColumn : randomChainColumn;
    std::string text = "; one load " + NsText(latency.nanoseconds[0][first]) + AtRow(run, 0);
    // The shared row comes from the bandwidth tables, and the latency table may be shorter. At 0
    // or -1 there is no second place to show.
    if (sharedLastRow <= 0 || sharedLastRow >= latency.rowsMeasured) return text;
    const double *last = latency.nanoseconds[sharedLastRow];
    if (!huge) return text + ", " + NsText(last[randomChainColumn]) + AtRow(run, sharedLastRow);
    const std::string where = std::string(LevelOfRow(run.levels, sharedLastRow)) == "RAM"
                                  ? std::string("from RAM")
                                  : "at " + KB(run, sharedLastRow);
    return text + "; one load " + where + ": " + NsText(last[hugeChainColumn]) + " (2 MB pages), " +
           NsText(last[randomChainColumn]) + " (4 KB pages)";
}

}  // namespace

void AddToSharedRows(SharedRows *rows, const ReportRun &run) {
    // The last row is an index, one less than the count: 19 rows give 18, none gives -1 and leaves
    // both minimums as they were.
    const int32_t last = std::min(run.section.table.rowsMeasured, resultRows) - 1;
    if (last < 0) return;
    rows->any = rows->any < 0 ? last : std::min(rows->any, last);
    if (run.section.status == sectionCompleted)
        rows->completed = rows->completed < 0 ? last : std::min(rows->completed, last);
}

int32_t SharedLastRowOf(const SharedRows &rows) {
    // With a completed run ending at row 18 and a stopped one at row 4, completed is 18 and any is
    // 4. The result is 18, and the stopped run is then reported as not reaching it.
    return rows.completed >= 0 ? rows.completed : rows.any;
}

int32_t SharedLastRow(const std::vector<ReportRun> &runs) {
    SharedRows rows{-1, -1};
    for (const ReportRun &run : runs) AddToSharedRows(&rows, run);
    return SharedLastRowOf(rows);
}

std::string HeadlineFigures(const ReportRun &run, int32_t sharedLastRow) {
    const ResultsTable &table = run.section.table;
    if (table.rowsMeasured <= 0) return "";
    std::string text = headlineKernel + " " + DerivedNumber(table.speeds[0][headlineColumn]) +
                       " MB/s at " + KB(run, 0);
    if (sharedLastRow <= 0) return text;
    // This run has no row to take the size from, so it is computed: sizes double from 4 KB, and
    // row 18 gives 4 << 18 = 1048576.
    if (sharedLastRow >= table.rowsMeasured)
        return text + ", " + std::to_string(4 << sharedLastRow) + " KB not reached";
    return text + ", " + DerivedNumber(table.speeds[sharedLastRow][headlineColumn]) + " MB/s at " +
           KB(run, sharedLastRow);
}

namespace {

std::string Summary(const ReportRun &run, int32_t sharedLastRow) {
    const ResultsTable &table = run.section.table;
    if (table.rowsMeasured <= 0) return "no figures: the run ended before its first size";
    std::string text = "double copy about " + GBText(table.speeds[0][headlineColumn]) + " in L1 (" +
                       KB(run, 0) + ")";
    // Row 0 is already in the text and -1 means no shared row, so only the load time is added.
    if (sharedLastRow <= 0) return text + LoadTimes(run, sharedLastRow);
    if (sharedLastRow >= table.rowsMeasured)
        return text + "; it stopped before " + std::to_string(4 << sharedLastRow) +
               " KB, the largest size of the others" + LoadTimes(run, sharedLastRow);
    const std::string level = LevelOfRow(run.levels, sharedLastRow);
    return text + ", " + GBText(table.speeds[sharedLastRow][headlineColumn]) + " at " +
           KB(run, sharedLastRow) + (level.empty() ? "" : " (" + level + ")") +
           ", the largest size of every run here" + LoadTimes(run, sharedLastRow);
}

}  // namespace

std::string RunSummary(const ReportRun &run, int32_t sharedLastRow) {
    const std::string vector = VectorRatioText(run, sharedLastRow);
    return Summary(run, sharedLastRow) + (vector.empty() ? "" : "; " + vector);
}
