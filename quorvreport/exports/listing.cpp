// The short text listing: one line per run.
#include <algorithm>
#include <string>

#include "core/kernel_facts.h"
#include "quorvreport/exports/outputs.h"
#include "quorvreport/page/headline.h"
#include "quorvreport/parts/report_parts.h"
#include "quorvreport/runs/run_comparison.h"
#include "quorvreport/text/number_text.h"
#include "quorvreport/text/text_clean.h"

// The run's latency section on a line of its own under it: the fastest and slowest loads of
// the random chain (and of the huge-page one, or why it has none), the levels found and the
// caches the machine reports.
void WriteLatencyListing(FILE *out, const ReportRun &run, const ResultsSection &section) {
    const LatencyResults &latency = section.latency;
    const LatencyTable &table = latency.table;
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%.3f s", latency.testSeconds);
    std::string line = RunName(run) + " latency  " + CleanText(latency.startText) + "  " + seconds +
                       "  " + std::to_string(table.rowsMeasured) +
                       (table.rowsMeasured == 1 ? " row" : " rows") + "  " +
                       SectionStatusName(latency.status);
    if (table.rowsMeasured > 0) {
        const int32_t last = table.rowsMeasured - 1;
        for (int32_t chain : {randomChainColumn, hugeChainColumn}) {
            if (chain >= ChainsMeasured(table)) continue;
            line += std::string(chain == hugeChainColumn ? ", Huge " : "  Random ") +
                    Hundredths(table.nanoseconds[0][chain]) + " ns at " +
                    std::to_string(table.usedBytes[0] / 1000) + " KB, " +
                    Hundredths(table.nanoseconds[last][chain]) + " ns at " +
                    std::to_string(table.usedBytes[last] / 1000) + " KB";
        }
    }
    if (table.hugeColumn && !table.hugeAvailable)
        line += "  huge pages: not available (" + CleanText(table.hugeAbsentText) + ")";
    std::string levels;
    for (int32_t i = 0; i < run.levels.regionCount; ++i)
        levels += std::string(i ? " " : "") + run.levels.label[i] + " " +
                  std::to_string(table.usedBytes[run.levels.firstRow[i]] / 1000) + "-" +
                  std::to_string(table.usedBytes[run.levels.lastRow[i]] / 1000) + " KB";
    line += "  levels: " + (levels.empty() ? std::string("none found") : levels) +
            "  caches reported: " + CleanText(table.cachesText) + "\n";
    std::fputs(line.c_str(), out);
}

// The run's vector section on a line of its own under it: its set, start, rows, status, and
// the double copy at its first and last size.
void WriteVectorListing(FILE *out, const ReportRun &run, const ResultsSection &section) {
    const VectorFigures &vector = section.vector;
    const VectorSection &table = vector.table;
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%.3f s", vector.testSeconds);
    std::string line =
        RunName(run) + " vector " + CleanText(table.instructionSet) + "  " +
        CleanText(vector.startText) + "  " + seconds + "  " + std::to_string(table.rowsMeasured) +
        (table.rowsMeasured == 1 ? " row" : " rows") + "  " + SectionStatusName(vector.status);
    if (table.rowsMeasured > 0) {
        const int32_t last = std::min(table.rowsMeasured, resultRows) - 1;
        line += std::string("  ") + typeFacts[doubleType].label + " " +
                operationNames[copyOperation] + " " +
                WholeNumber(table.speeds[0][doubleCopyColumn]) + " MB/s at " +
                std::to_string(table.usedBytes[0] / 1000) + " KB, " +
                WholeNumber(table.speeds[last][doubleCopyColumn]) + " MB/s at " +
                std::to_string(table.usedBytes[last] / 1000) + " KB";
    }
    std::fputs((line + "\n").c_str(), out);
}

namespace {

// A thread section under its run: the count (of a median, with its repeats), start, rows,
// status, the double copy aggregate at its largest size and the largest spread.
void WriteThreadLine(FILE *out, const ReportRun &run, const ResultsSection &section,
                     const CellSpread *spread) {
    const ThreadSection &threads = section.threads;
    const std::string repeats = spread && spread->repeats > 1
                                    ? std::string(" (") + StatisticName(*spread) + " of " +
                                          std::to_string(spread->repeats) + ")"
                                    : std::string();
    std::string line =
        "  " + RunName(run) + ", " + std::to_string(threads.threadCount) +
        (threads.threadCount == 1 ? " thread" : " threads") +
        (section.hasVector ? " " + CleanText(section.vector.table.instructionSet) : std::string()) +
        repeats + "  " + CleanText(section.startText) + "  " +
        std::to_string(threads.rowsMeasured) + (threads.rowsMeasured == 1 ? " row" : " rows") +
        "  " + SectionStatusName(section.status);
    if (threads.rowsMeasured > 0) {
        const int32_t last = threads.rowsMeasured - 1;
        line += std::string("  ") + typeFacts[doubleType].label + " " +
                operationNames[copyOperation] + " " +
                WholeNumber(threads.speeds[last][doubleCopyColumn]) + " MB/s at " +
                std::to_string(threads.usedBytes[last] / 1000) + " KB";
    }
    if (threads.ended) {
        char largest[64];
        std::snprintf(largest, sizeof largest, "  largest spread %.2f", threads.worstSpread);
        line += largest;
    }
    std::fputs((line + "\n").c_str(), out);
}

// "2.00 in L1, 1.50 in L2, -- in RAM": `ratio(band)` in each band, "--" where the runs share no
// size of it.
template <typename BandRatioOf>
std::string BandsText(const ComparisonBands &bands, BandRatioOf ratio) {
    std::string text;
    for (int32_t b = 0; b < bands.count; ++b) {
        const BandRatio r = ratio(b);
        text += std::string(b ? ", " : "") + (r.sizes ? Hundredths(r.ratio) : "--") + " in " +
                bands.label[b];
    }
    return text;
}

// With --compare, under each run but the base: its double copy and random load over the
// base's in each level of the base, as the page's table gives them.
void WriteComparedLine(FILE *out, const ReportRun &run) {
    const ReportRun &base = comparison.base;
    const ComparisonBands bands = BandsOf(base);
    std::string line = "  \u00f7 run 1 " + RunName(base) + ": " + typeFacts[doubleType].label +
                       " " + operationNames[copyOperation] + " " + BandsText(bands, [&](int32_t b) {
                           return BandSpeedRatio(run, base, bands, b, doubleCopyColumn);
                       });
    if (ComparedChains(run, base) > 0)
        line += "; random load " + BandsText(bands, [&](int32_t b) {
                    return BandLatencyRatio(run, base, bands, b, randomChainColumn);
                });
    std::fputs((line + "\n").c_str(), out);
}

SharedRows listingRows;  // of every run listed, from the survey
int64_t listedRuns;      // runs listed since the survey

}  // namespace

void StartListingSurvey() {
    listingRows = SharedRows{-1, -1};
    listedRuns = 0;
}

void SurveyListingRun(const ReportRun &run) {
    AddToSharedRows(&listingRows, run);
}

void WriteListingRun(FILE *out, const ReportRun &run) {
    const ResultsSection &section = run.section;
    const ResultsTable &table = section.table;
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%.3f s", section.testSeconds);
    std::string line = RunName(run) + "  " + CleanText(section.startText) + "  " + seconds + "  " +
                       std::to_string(table.rowsMeasured) +
                       (table.rowsMeasured == 1 ? " row" : " rows") + "  " +
                       SectionStatusName(section.status);
    if (table.rowsMeasured > 0) line += "  " + HeadlineFigures(run, SharedLastRowOf(listingRows));
    line += "  " + CleanText(CpuText(run)) + "\n";
    std::fputs(line.c_str(), out);
    for (int32_t place : {partWithRunRows, partAfterRunRows})
        ForRunParts(run, [&](size_t row, const ResultsSection &part) {
            const ListingPart &listing = reportParts[row].listing;
            if (listing.place == place) listing.write(out, run, part);
        });
    if (comparison.on && listedRuns++ > 0) WriteComparedLine(out, run);
}

void WriteListingRunEnd(FILE *out, const ReportRun &run) {
    ForRunEndParts(run, [&](size_t row, const ResultsSection &section) {
        const ListingPart &listing = reportParts[row].listing;
        if (listing.place == partAtRunEnd) listing.write(out, run, section);
    });
}

void WriteListingThread(FILE *out, const ReportRun &run, const ResultsSection &section,
                        const CellSpread *spread) {
    WriteThreadLine(out, run, section, spread);
}
